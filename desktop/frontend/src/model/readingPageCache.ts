import type { DesktopRenderedPage } from "./backendRecords.js";

export interface ReadingPageCacheLimits {
  /** Most pages kept. */
  maxPages: number;
  /** Most data-URL characters kept, over all pages. */
  maxTotalLength: number;
}

export const defaultReadingPageCacheLimits: ReadingPageCacheLimits = {
  maxPages: 48,
  maxTotalLength: 128 * 1024 * 1024,
};

/**
 * Rendered reading pages by page index. Beyond its limits it drops the least recently used pages,
 * never the one just stored, so reading a long document through cannot exhaust memory.
 */
export class ReadingPageCache {
  private readonly pages = new Map<number, DesktopRenderedPage>();
  private total = 0;

  constructor(private readonly limits: ReadingPageCacheLimits = defaultReadingPageCacheLimits) {}

  has(pageIndex: number): boolean {
    return this.pages.has(pageIndex);
  }

  /** The page, marked as recently used. */
  get(pageIndex: number): DesktopRenderedPage | undefined {
    const page = this.pages.get(pageIndex);
    if (page) {
      this.pages.delete(pageIndex);
      this.pages.set(pageIndex, page);
    }
    return page;
  }

  /** The page without marking it as used (for drawing). */
  peek(pageIndex: number): DesktopRenderedPage | undefined {
    return this.pages.get(pageIndex);
  }

  /** Stores a page and returns the pages dropped to stay within the limits. */
  set(pageIndex: number, page: DesktopRenderedPage): number[] {
    this.delete(pageIndex);
    this.pages.set(pageIndex, page);
    this.total += page.imageDataUrl.length;
    const dropped: number[] = [];
    for (const oldest of this.pages.keys()) {
      if (this.pages.size <= this.limits.maxPages && this.total <= this.limits.maxTotalLength) break;
      if (oldest === pageIndex) continue;
      this.delete(oldest);
      dropped.push(oldest);
    }
    return dropped;
  }

  delete(pageIndex: number): void {
    const page = this.pages.get(pageIndex);
    if (!page) return;
    this.total -= page.imageDataUrl.length;
    this.pages.delete(pageIndex);
  }

  clear(): void {
    this.pages.clear();
    this.total = 0;
  }

  get size(): number {
    return this.pages.size;
  }

  get totalLength(): number {
    return this.total;
  }
}
