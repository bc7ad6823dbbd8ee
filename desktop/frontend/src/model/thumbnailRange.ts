import type { PageSpan } from "./thumbnailStore.js";

/** Pages requested around the visible source cells, before and after. */
export const thumbnailScrollMargin = 12;
/** Pages requested after a document is opened. */
export const initialThumbnailCount = 48;

/** The pages to request for visible cells `first` to `last`, widened by the margin and cut to the count. */
export function thumbnailRequestRange(first: number, last: number, pageCount: number): PageSpan {
  return {
    first: Math.max(0, first - thumbnailScrollMargin),
    last: Math.min(pageCount - 1, last + thumbnailScrollMargin),
  };
}
