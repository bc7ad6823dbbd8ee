// Numbers of the reading view: page clamping, prefetch neighbours and scroll positions.

/** Margin around the reader's box within which pages are loaded. */
export const readingLoadMarginPx = 300;
/** The current page is the one whose top lies nearest this far below the box's top. */
export const currentPageProbePx = 24;
/** Going to a page leaves this much room above its top. */
export const scrollTargetGapPx = 18;

/** A page index rounded down and clamped to the pages there are (0 when there are none). */
export function clampReadingPage(pageIndex: number, pageCount: number): number {
  const last = Math.max(0, Math.floor(pageCount) - 1);
  if (Number.isNaN(pageIndex)) return 0;
  return Math.min(last, Math.max(0, Math.floor(pageIndex)));
}

/** The page before and the two after it, with the page itself, within the document. */
export function prefetchPages(pageIndex: number, pageCount: number): number[] {
  const pages: number[] = [];
  const last = Math.min(pageCount - 1, pageIndex + 2);
  for (let page = Math.max(0, pageIndex - 1); page <= last; page += 1) pages.push(page);
  return pages;
}

/** The scroll offset that puts a card `scrollTargetGapPx` below the canvas's top. */
export function scrollTargetFor(scrollTop: number, cardTop: number, canvasTop: number): number {
  return Math.max(0, scrollTop + cardTop - canvasTop - scrollTargetGapPx);
}
