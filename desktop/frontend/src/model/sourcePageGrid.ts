import { isPageIndexInRange, normalizePageCount } from "./pageSelection.js";
import type { ThumbnailView } from "./thumbnailView.js";

export interface SourcePageCell {
  pageIndex: number;
  pageNumber: number;
  selected: boolean;
  active: boolean;
  focused: boolean;
  thumbnailStatus: "missing" | "loading" | "ready" | "error";
  imageDataUrl: string | null;
  error: string | null;
}

export interface SourcePageGrid {
  kind: "empty" | "ready";
  pageCount: number;
  focusedPageIndex: number | null;
  cells: SourcePageCell[];
}

export interface SourcePageGridInput {
  pageCount: number;
  selectedPages: readonly number[] | null;
  activePage: number | null;
  focusedPage: number | null;
  thumbnails: ReadonlyMap<number, ThumbnailView>;
}

/** The cell model the source panel draws, one cell per page in page order. */
export function buildSourcePageGrid(input: SourcePageGridInput): SourcePageGrid {
  const count = normalizePageCount(input.pageCount);
  if (count === 0) return { kind: "empty", pageCount: 0, focusedPageIndex: null, cells: [] };
  const focusedPageIndex = isPageIndexInRange(input.focusedPage, count)
    ? input.focusedPage
    : isPageIndexInRange(input.activePage, count) ? input.activePage : 0;
  const selected = new Set((input.selectedPages ?? []).filter((page) => isPageIndexInRange(page, count)));
  const cells: SourcePageCell[] = [];
  for (let pageIndex = 0; pageIndex < count; pageIndex += 1) {
    const view = input.thumbnails.get(pageIndex);
    cells.push({
      pageIndex,
      pageNumber: pageIndex + 1,
      selected: selected.has(pageIndex),
      active: pageIndex === input.activePage,
      focused: pageIndex === focusedPageIndex,
      thumbnailStatus: view ? view.status : "missing",
      imageDataUrl: view?.status === "ready" ? view.imageDataUrl : null,
      error: view?.status === "error" ? view.error : null,
    });
  }
  return { kind: "ready", pageCount: count, focusedPageIndex, cells };
}
