import { readRenderedPage } from "../model/answers.js";
import { errorMessage } from "../model/errorMessage.js";
import { boxesMeeting, boxNearestTop } from "../model/orderedBoxes.js";
import {
  clampReadingPage,
  currentPageProbePx,
  prefetchPages,
  readingLoadMarginPx,
  scrollTargetFor,
} from "../model/readingGeometry.js";
import { readingPageFailedText, readingPageLoadedText } from "../model/statusTexts.js";
import { isDocumentOpen } from "./appState.js";
import type { App } from "./app.js";

export interface LoadOptions {
  /**
   * Renders a page whose last render failed once more. Only explicit navigation asks for it;
   * loads driven by scrolling leave failed pages alone, so a failure is not retried on every scroll.
   */
  retryFailed: boolean;
}

/** Empties the reading caches; renders still on their way are ignored when they arrive. */
export function clearReadingPages(app: App): void {
  app.readingGeneration += 1;
  app.state.readingPages.clear();
  app.state.readingPagesLoading.clear();
  app.state.readingPageErrors.clear();
}

/**
 * Makes a page current, loads it and its neighbours and scrolls to it. The scroll follows the
 * redraw at once: a scroll event of the user's still on its way would otherwise make another page
 * current in between, and the page's own scroll leaves the current page as it finds it.
 */
export function goToReadingPage(app: App, pageIndex: number): void {
  const { state } = app;
  if (!isDocumentOpen(state)) return;
  const page = clampReadingPage(pageIndex, state.layoutSettings.pageCount);
  state.readingPageIndex = page;
  app.redraw();
  scrollToReadingPage(app, page);
  void loadReadingPage(app, page, { retryFailed: true });
  prefetchReadingPages(app, page, { retryFailed: true });
}

/** Renders one page unless it is cached or loading (or failed, unless a retry is asked for). */
export async function loadReadingPage(app: App, pageIndex: number, options: LoadOptions): Promise<void> {
  const { state } = app;
  if (!isDocumentOpen(state)) {
    state.readingPages.clear();
    app.redraw();
    return;
  }
  const page = clampReadingPage(pageIndex, state.layoutSettings.pageCount);
  if (state.readingPages.get(page) || state.readingPagesLoading.has(page)) return;
  if (state.readingPageErrors.has(page) && !options.retryFailed) return;
  const generation = app.readingGeneration;
  state.readingPagesLoading.add(page);
  state.readingPageErrors.delete(page);
  app.view.rerenderReaderPageCard(page);
  let dropped: number[] = [];
  try {
    const rendered = readRenderedPage(await app.invoke("render_reading_page", { pageIndex: page }));
    if (generation !== app.readingGeneration) return;
    dropped = state.readingPages.set(page, rendered);
    state.statusText = readingPageLoadedText(page + 1);
  } catch (failure) {
    if (generation !== app.readingGeneration) return;
    const message = errorMessage(failure);
    state.readingPageErrors.set(page, message);
    state.statusText = readingPageFailedText(message);
  }
  state.readingPagesLoading.delete(page);
  app.view.rerenderReaderPageCard(page);
  for (const droppedPage of dropped) app.view.rerenderReaderPageCard(droppedPage);
  app.view.updateStatusLine();
}

/** Loads the page before and the two after the given one, without waiting. */
export function prefetchReadingPages(app: App, pageIndex: number, options: LoadOptions): void {
  if (!isDocumentOpen(app.state)) return;
  for (const page of prefetchPages(pageIndex, app.state.layoutSettings.pageCount)) {
    void loadReadingPage(app, page, options);
  }
}

/** Loads every card within the loading margin of the reader's box. */
export function loadVisibleReadingPages(app: App): void {
  if (!isDocumentOpen(app.state) || app.state.activeTab !== "read") return;
  const layout = app.view.readerLayout();
  if (!layout) return;
  const near = boxesMeeting(layout.cards, layout.canvasTop - readingLoadMarginPx, layout.canvasBottom + readingLoadMarginPx);
  if (!near) return;
  for (let card = near.first; card <= near.last; card += 1) {
    void loadReadingPage(app, card, { retryFailed: false });
  }
}

/** Makes the card whose top lies nearest the probe line the current page, marked in place. */
export function trackCurrentReadingPage(app: App): void {
  if (app.state.activeTab !== "read") return;
  const layout = app.view.readerLayout();
  if (!layout) return;
  const nearest = boxNearestTop(layout.cards, layout.canvasTop + currentPageProbePx);
  if (nearest === null) return;
  if (nearest === app.state.readingPageIndex) return;
  app.state.readingPageIndex = nearest;
  app.view.markActiveReadingPage();
}

/**
 * A scroll of the reader: one of the user's makes the nearest page current, then the pages near the
 * view load. The page's own scrolls (going to a page, holding the current page in place while cards
 * change size) leave the current page as it is.
 */
export function followReaderScroll(app: App): void {
  if (app.view.readerScrolledByUser()) trackCurrentReadingPage(app);
  loadVisibleReadingPages(app);
}

/** A new window size moves every card: the current page goes back to its place and what is near loads. */
export function followWindowResize(app: App): void {
  if (!isDocumentOpen(app.state) || app.state.activeTab !== "read") return;
  scrollToReadingPage(app, app.state.readingPageIndex);
  loadVisibleReadingPages(app);
}

/** Scrolls the reader at once so that the page's card stands just below the canvas's top. */
export function scrollToReadingPage(app: App, pageIndex: number): void {
  const layout = app.view.readerLayout();
  if (!layout) return;
  if (!Number.isInteger(pageIndex) || pageIndex < 0 || pageIndex >= layout.cards.count) return;
  app.view.scrollReaderTo(scrollTargetFor(layout.scrollTop, layout.cards.top(pageIndex), layout.canvasTop));
}

/** Entering the reading tab: load the current page, then scroll to it and load what is near. */
export function enterReadingView(app: App): void {
  const page = app.state.readingPageIndex;
  void loadReadingPage(app, page, { retryFailed: true });
  app.nextTick(() => {
    scrollToReadingPage(app, page);
    loadVisibleReadingPages(app);
  });
}
