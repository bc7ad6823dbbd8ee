import type { DesktopDocumentState } from "../model/backendRecords.js";
import { selectAllPages } from "../model/pageSelection.js";
import { documentTooShortText } from "../model/statusTexts.js";
import type { App } from "./app.js";
import { discardPendingPlans } from "./planFlow.js";
import { clearReadingPages, prefetchReadingPages } from "./readingView.js";
import { requestInitialThumbnails, resetThumbnailStore } from "./thumbnails.js";

/** Whether an answer names an open document at all (of any page count). */
export function isOpenDocument(document: DesktopDocumentState): boolean {
  return document.status === "open";
}

/**
 * Takes an open document over: the page count follows it, every page is selected, thumbnails and
 * reading pages start afresh. Returns whether it can be laid out (at least two pages); when not,
 * the status line says why, no plan is held and none is asked for.
 */
export function adoptDocument(app: App, document: DesktopDocumentState): boolean {
  const { state } = app;
  state.documentState = document;
  state.layoutSettings = { ...state.layoutSettings, pageCount: document.pageCount };
  state.readingPageIndex = 0;
  clearReadingPages(app);
  resetThumbnailStore(app);
  state.pageSelection = selectAllPages(document.pageCount);
  state.currentPlan = null;
  // Redraws keep scroll offsets; a new document starts at its first page.
  app.view.resetScrollPositions();
  requestInitialThumbnails(app);
  if (state.activeTab === "read") prefetchReadingPages(app, 0, { retryFailed: true });
  if (document.pageCount >= 2) return true;
  discardPendingPlans(app);
  state.statusText = documentTooShortText(document.pageCount);
  return false;
}
