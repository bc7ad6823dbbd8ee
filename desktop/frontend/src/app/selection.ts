import { reducePageSelection, type PageSelectionAction } from "../model/pageSelection.js";
import type { App } from "./app.js";
import { refreshPlan } from "./planFlow.js";
import { goToReadingPage } from "./readingView.js";

export interface ClickModifiers {
  shiftKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
}

/** A click on a source cell: on the reading tab it moves the reader, else it changes the selection. */
export function handlePageCellClick(app: App, pageIndex: number, modifiers: ClickModifiers): void {
  const { state } = app;
  if (state.activeTab === "read") {
    goToReadingPage(app, pageIndex);
    return;
  }
  const action: PageSelectionAction = modifiers.shiftKey
    ? { type: "range", pageIndex }
    : modifiers.ctrlKey || modifiers.metaKey
      ? { type: "toggle", pageIndex }
      : { type: "single", pageIndex };
  changeSelection(app, action);
}

/** Ctrl/Meta+A on either tab: select every page. */
export function selectAllByKeyboard(app: App): void {
  changeSelection(app, { type: "selectAll" });
}

function changeSelection(app: App, action: PageSelectionAction): void {
  const { state } = app;
  state.pageSelection = reducePageSelection(state.pageSelection, action, state.layoutSettings.pageCount);
  state.currentPlan = null;
  void refreshPlan(app);
}
