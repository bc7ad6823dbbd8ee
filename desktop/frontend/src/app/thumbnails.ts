import { readRenderedPage } from "../model/answers.js";
import { ThumbnailStore } from "../model/thumbnailStore.js";
import { initialThumbnailCount, thumbnailRequestRange } from "../model/thumbnailRange.js";
import { isDocumentOpen } from "./appState.js";
import type { App } from "./app.js";

/** Drops the current store and makes a new one whose every finished render redraws the page. */
export function resetThumbnailStore(app: App): void {
  app.state.thumbnailStore?.clear();
  app.state.thumbnailStore = new ThumbnailStore({
    maxConcurrent: 2,
    maxEntries: 96,
    renderThumbnail: async (pageIndex) => {
      try {
        return readRenderedPage(await app.invoke("render_thumbnail", { pageIndex }));
      } finally {
        app.scheduleRedraw();
      }
    },
  });
}

function requestMissing(app: App, from: number, to: number): void {
  const store = app.state.thumbnailStore;
  if (!store) return;
  for (let page = from; page <= to; page += 1) {
    if (!store.get(page)) store.request(page);
  }
}

/** Requests the first pages that have no entry yet. */
export function requestInitialThumbnails(app: App): void {
  if (!app.state.thumbnailStore || !isDocumentOpen(app.state)) return;
  const last = Math.min(app.state.layoutSettings.pageCount, initialThumbnailCount) - 1;
  requestMissing(app, 0, last);
}

/**
 * Requests the pages around the source cells that meet the window's viewport; queued pages
 * farther off are dropped, so a long scroll renders only what it ends on.
 */
export function requestVisibleThumbnails(app: App): void {
  const store = app.state.thumbnailStore;
  if (!store || !isDocumentOpen(app.state)) return;
  const visible = app.view.visibleSourceCells();
  if (!visible) return;
  const range = thumbnailRequestRange(visible.first, visible.last, app.state.layoutSettings.pageCount);
  store.follow(visible, range);
  // A request starts a render while a slot is free: the pages in view go first, the margin after.
  requestMissing(app, visible.first, visible.last);
  requestMissing(app, range.first, visible.first - 1);
  requestMissing(app, visible.last + 1, range.last);
}

/** How long the window's size must hold before the cells then in view are requested. */
export const resizeSettleMs = 150;

const resizeWaits = new WeakMap<App, ReturnType<typeof setTimeout>>();

/**
 * A window resize moves the source cells without a scroll: once the size has held for
 * `resizeSettleMs`, the cells then in view are requested as after a scroll.
 */
export function requestThumbnailsAfterResize(app: App): void {
  clearTimeout(resizeWaits.get(app));
  resizeWaits.set(
    app,
    setTimeout(() => {
      resizeWaits.delete(app);
      requestVisibleThumbnails(app);
    }, resizeSettleMs),
  );
}
