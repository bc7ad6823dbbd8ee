import type { ThumbnailEntry, ThumbnailStore } from "./thumbnailStore.js";

/** What a source cell shows of a thumbnail entry. */
export type ThumbnailView =
  | { status: "ready"; imageDataUrl: string }
  | { status: "error"; error: string }
  | { status: "loading" };

export function toThumbnailView(entry: ThumbnailEntry): ThumbnailView {
  if (entry.status === "ready") return { status: "ready", imageDataUrl: entry.imageDataUrl };
  if (entry.status === "error") return { status: "error", error: entry.error };
  return { status: "loading" };
}

/** The store's entries by page, for the source grid; an absent store gives an empty map. */
export function thumbnailsByPage(store: ThumbnailStore | null): Map<number, ThumbnailView> {
  const views = new Map<number, ThumbnailView>();
  if (store) for (const entry of store.snapshot()) views.set(entry.pageIndex, toThumbnailView(entry));
  return views;
}
