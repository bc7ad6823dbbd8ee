/** The selected source pages: 0-based, ascending, unique, each below the page count. */
export interface PageSelection {
  selectedPages: number[];
  /** Anchor of a range: the page of the last single or toggle click, the last page after select-all. */
  lastSelectedPage: number | null;
}

export type PageSelectionAction =
  | { type: "single"; pageIndex: number }
  | { type: "toggle"; pageIndex: number }
  | { type: "range"; pageIndex: number }
  | { type: "selectAll" };

/** The working count: the count rounded down when it is a finite number above 0, else 0. */
export function normalizePageCount(pageCount: number): number {
  return Number.isFinite(pageCount) && pageCount > 0 ? Math.floor(pageCount) : 0;
}

export function isPageIndexInRange(pageIndex: unknown, pageCount: number): pageIndex is number {
  return Number.isInteger(pageIndex) && (pageIndex as number) >= 0 && (pageIndex as number) < normalizePageCount(pageCount);
}

export function sortedUniquePages(pages: readonly number[]): number[] {
  return [...new Set(pages)].sort((a, b) => a - b);
}

/** Pages from first to last inclusive; empty when last is below first. */
export function pageIndexRange(first: number, last: number): number[] {
  const pages: number[] = [];
  for (let page = first; page <= last; page += 1) pages.push(page);
  return pages;
}

export function normalizePageSelection(selection: PageSelection, pageCount: number): PageSelection {
  const selectedPages = sortedUniquePages(selection.selectedPages.filter((page) => isPageIndexInRange(page, pageCount)));
  const anchor = selection.lastSelectedPage;
  const lastSelectedPage = isPageIndexInRange(anchor, pageCount)
    ? anchor
    : selectedPages.length > 0 ? selectedPages[selectedPages.length - 1] : null;
  return { selectedPages, lastSelectedPage };
}

export function selectAllPages(pageCount: number): PageSelection {
  const count = normalizePageCount(pageCount);
  return { selectedPages: pageIndexRange(0, count - 1), lastSelectedPage: count > 0 ? count - 1 : null };
}

/** Applies one action; never changes its input. */
export function reducePageSelection(selection: PageSelection, action: PageSelectionAction, pageCount: number): PageSelection {
  if (action.type === "selectAll") return selectAllPages(pageCount);
  const normalized = normalizePageSelection(selection, pageCount);
  const page = action.pageIndex;
  if (!isPageIndexInRange(page, pageCount)) return normalized;
  switch (action.type) {
    case "single":
      return { selectedPages: [page], lastSelectedPage: page };
    case "toggle": {
      const present = normalized.selectedPages.includes(page);
      const selectedPages = present
        ? normalized.selectedPages.filter((p) => p !== page)
        : sortedUniquePages([...normalized.selectedPages, page]);
      return { selectedPages, lastSelectedPage: page };
    }
    case "range": {
      const anchor = normalized.lastSelectedPage ?? page;
      const added = pageIndexRange(Math.min(anchor, page), Math.max(anchor, page));
      return { selectedPages: sortedUniquePages([...normalized.selectedPages, ...added]), lastSelectedPage: anchor };
    }
  }
}

/** One-based page numbers joined by commas, for the back end's page lists: 0, 1, 4 give "1,2,5". */
export function selectedPagesText(selection: PageSelection): string {
  return sortedUniquePages(selection.selectedPages).map((page) => page + 1).join(",");
}
