import { isOptionKey } from "../model/layoutSettings.js";
import { applyOptionValue, type ControlInput } from "../model/optionRules.js";
import { selectAllPages } from "../model/pageSelection.js";
import type { App } from "./app.js";
import { refreshPlan } from "./planFlow.js";
import { clearReadingPages, scrollToReadingPage } from "./readingView.js";
import { requestInitialThumbnails, requestVisibleThumbnails } from "./thumbnails.js";

/** Handles the change of a control that carries `data-option`, then re-plans. */
export function applyOptionChange(app: App, key: string, input: ControlInput): void {
  if (!isOptionKey(key)) return;
  const { state } = app;
  const previousCount = state.layoutSettings.pageCount;
  const { settings, resetPreviewSide } = applyOptionValue(state.layoutSettings, key, input);
  state.layoutSettings = settings;
  if (resetPreviewSide) state.previewSide = "all";
  const readingPageCut = key === "pageCount" && applyPageCountEdit(app, previousCount);
  void refreshPlan(app);
  // A current page that stays is held in place by the redraw; one cut to the new last page is
  // scrolled to, at once after the redraw (as navigation does).
  if (readingPageCut && state.activeTab === "read") scrollToReadingPage(app, state.readingPageIndex);
  if (key === "pageCount") app.nextTick(() => requestVisibleThumbnails(app));
}

/**
 * A new "总页数": the grid, the selection and the reader follow it. The thumbnails are of the same
 * document, so the store is kept and the first pages of the new count are requested. True when the
 * current reading page was cut to the new count.
 */
function applyPageCountEdit(app: App, previousCount: number): boolean {
  const { state } = app;
  const count = state.layoutSettings.pageCount;
  const readingPage = Math.max(0, Math.min(state.readingPageIndex, count - 1));
  const cut = readingPage !== state.readingPageIndex;
  state.readingPageIndex = readingPage;
  clearReadingPages(app);
  state.pageSelection = selectAllPages(count);
  state.currentPlan = null;
  if (count !== previousCount) requestInitialThumbnails(app);
  return cut;
}
