import type { DesktopRenderedPage } from "./backendRecords.js";
import { errorMessage } from "./errorMessage.js";

export type ThumbnailEntry =
  | { pageIndex: number; status: "loading"; requestId: number }
  | {
      pageIndex: number;
      status: "ready";
      requestId: number;
      widthPx: number;
      heightPx: number;
      mimeType: string;
      byteLen: number;
      imageDataUrl: string;
    }
  | { pageIndex: number; status: "error"; requestId: number; error: string };

export interface ThumbnailJob {
  pageIndex: number;
  requestId: number;
  generation: number;
}

export interface ThumbnailStoreOptions {
  renderThumbnail: (pageIndex: number) => Promise<DesktopRenderedPage>;
  maxConcurrent?: number;
  maxEntries?: number;
}

/** Pages `first` to `last`, both included. */
export interface PageSpan {
  first: number;
  last: number;
}

export const invalidThumbnailPageIndex = "thumbnail-store-invalid-page-index";

/**
 * Renders thumbnails in request order, pages in view first, at most `maxConcurrent` at a time,
 * keeps at most `maxEntries` entries by dropping the least recently used ready ones out of view,
 * remembers failures and ignores results that arrive after a clear or after their entry was replaced.
 */
export class ThumbnailStore {
  private readonly entries = new Map<number, ThumbnailEntry>();
  private queue: ThumbnailJob[] = [];
  private activeCount = 0;
  private nextRequestId = 1;
  private generation = 1;
  private lruReadyPages: number[] = [];
  private view: PageSpan | null = null;
  private readonly renderThumbnail: ThumbnailStoreOptions["renderThumbnail"];
  readonly maxConcurrent: number;
  readonly maxEntries: number;

  constructor(options: ThumbnailStoreOptions) {
    this.renderThumbnail = options.renderThumbnail;
    this.maxConcurrent = atLeastOne(options.maxConcurrent, 2);
    this.maxEntries = atLeastOne(options.maxEntries, 96);
  }

  /** Starts or reuses the render of one page and returns its entry. */
  request(pageIndex: number): ThumbnailEntry {
    if (!Number.isInteger(pageIndex) || pageIndex < 0) throw new Error(invalidThumbnailPageIndex);
    const existing = this.entries.get(pageIndex);
    if (existing && existing.status !== "error") {
      this.touch(pageIndex);
      return existing;
    }
    const entry: ThumbnailEntry = { pageIndex, status: "loading", requestId: this.nextRequestId };
    this.nextRequestId += 1;
    this.entries.set(pageIndex, entry);
    this.queue.push({ pageIndex, requestId: entry.requestId, generation: this.generation });
    this.pump();
    return entry;
  }

  get(pageIndex: number): ThumbnailEntry | undefined {
    const entry = this.entries.get(pageIndex);
    if (entry?.status === "ready") this.touch(pageIndex);
    return entry;
  }

  /** Every entry in ascending page order. */
  snapshot(): ThumbnailEntry[] {
    return [...this.entries.values()].sort((a, b) => a.pageIndex - b.pageIndex);
  }

  /** Forgets everything; results still in flight become stale. */
  clear(): void {
    this.generation += 1;
    this.entries.clear();
    this.queue = [];
    this.lruReadyPages = [];
    this.activeCount = 0;
    this.view = null;
  }

  /**
   * Follows the pages in view: queued jobs of pages outside `keep` are dropped with their loading
   * entries, so a later request renders them again; renders in flight go on. Jobs of pages in
   * `view` start first, and their ready thumbnails are not evicted.
   */
  follow(view: PageSpan, keep: PageSpan): void {
    this.view = view;
    const kept: ThumbnailJob[] = [];
    for (const job of this.queue) {
      const entry = this.entries.get(job.pageIndex);
      if (within(keep, job.pageIndex)) kept.push(job);
      else if (entry?.requestId === job.requestId && entry.status === "loading") this.entries.delete(job.pageIndex);
    }
    this.queue = kept;
    this.lruReadyPages = this.lruReadyPages.filter((page) => this.entries.has(page));
  }

  /** Renders in flight for the current generation. */
  get inFlight(): number {
    return this.activeCount;
  }

  private pump(): void {
    while (this.activeCount < this.maxConcurrent && this.queue.length > 0) {
      const job = this.takeNextJob();
      const entry = this.entries.get(job.pageIndex);
      if (job.generation !== this.generation || !entry || entry.requestId !== job.requestId || entry.status !== "loading") {
        continue;
      }
      this.activeCount += 1;
      void this.run(job);
    }
  }

  /** The oldest queued job of a page in view, else the oldest one. */
  private takeNextJob(): ThumbnailJob {
    const view = this.view;
    const inView = view ? this.queue.findIndex((job) => within(view, job.pageIndex)) : -1;
    return this.queue.splice(Math.max(0, inView), 1)[0] as ThumbnailJob;
  }

  private async run(job: ThumbnailJob): Promise<void> {
    try {
      const page = await this.renderThumbnail(job.pageIndex);
      if (this.isCurrent(job)) {
        this.entries.set(job.pageIndex, {
          pageIndex: job.pageIndex,
          status: "ready",
          requestId: job.requestId,
          widthPx: page.widthPx,
          heightPx: page.heightPx,
          mimeType: page.mimeType,
          byteLen: page.byteLen,
          imageDataUrl: page.imageDataUrl,
        });
        this.touch(job.pageIndex);
        this.evictReadyEntries();
      }
    } catch (failure) {
      if (this.isCurrent(job)) {
        this.entries.set(job.pageIndex, {
          pageIndex: job.pageIndex,
          status: "error",
          requestId: job.requestId,
          error: errorMessage(failure),
        });
      }
    }
    if (job.generation === this.generation && this.activeCount > 0) this.activeCount -= 1;
    this.pump();
  }

  private isCurrent(job: ThumbnailJob): boolean {
    return job.generation === this.generation && this.entries.get(job.pageIndex)?.requestId === job.requestId;
  }

  private touch(pageIndex: number): void {
    const at = this.lruReadyPages.indexOf(pageIndex);
    if (at >= 0) this.lruReadyPages.splice(at, 1);
    this.lruReadyPages.push(pageIndex);
  }

  /** A ready page in view stays, even when loading and failed entries alone fill the store. */
  private evictReadyEntries(): void {
    const spared: number[] = [];
    while (this.entries.size > this.maxEntries && this.lruReadyPages.length > 0) {
      const page = this.lruReadyPages.shift() as number;
      if (this.entries.get(page)?.status !== "ready") continue;
      if (this.view && within(this.view, page)) spared.push(page);
      else this.entries.delete(page);
    }
    this.lruReadyPages.unshift(...spared);
  }
}

function within(span: PageSpan, page: number): boolean {
  return span.first <= page && page <= span.last;
}

function atLeastOne(option: number | undefined, fallback: number): number {
  if (option === undefined || !Number.isFinite(option)) return fallback;
  return Math.max(1, Math.floor(option));
}
