import { readNumber } from "../model/optionRules.js";
import { readZoomChoice, zoomIn, zoomOut } from "../model/readingZoom.js";
import type { SettingsTab, WorkspaceTab } from "./appState.js";
import type { App } from "./app.js";
import { exportLayout } from "./exportFlow.js";
import { openPdf } from "./openFlow.js";
import type { PreviewSide } from "../model/planPreview.js";
import { enterReadingView, goToReadingPage, scrollToReadingPage } from "./readingView.js";

/** Runs the command of a ribbon button. */
export function runRibbonCommand(app: App, command: string): void {
  const { state } = app;
  switch (command) {
    case "open-pdf":
      void openPdf(app);
      break;
    case "export":
      void exportLayout(app);
      break;
    case "reader-prev":
      goToReadingPage(app, state.readingPageIndex - 1);
      break;
    case "reader-next":
      goToReadingPage(app, state.readingPageIndex + 1);
      break;
    case "reader-zoom-out":
      setReadingZoom(app, zoomOut(state.readingZoom));
      break;
    case "reader-zoom-in":
      setReadingZoom(app, zoomIn(state.readingZoom));
      break;
    default:
      break;
  }
}

/**
 * A new zoom keeps the current page in view. The scroll follows the redraw at once, not on a later
 * tick: a scroll event still on its way would otherwise measure the new sizes at the old offset and
 * make a page above the current one current (quick repeated zoom clicks do that).
 */
export function setReadingZoom(app: App, zoom: number): void {
  app.state.readingZoom = zoom;
  app.redraw();
  scrollToReadingPage(app, app.state.readingPageIndex);
}

/** The zoom list's choice; its values are numbers. */
export function chooseReadingZoom(app: App, valueText: string): void {
  setReadingZoom(app, readZoomChoice(valueText, app.state.readingZoom));
}

/** The reader's page field: the typed page number, 1-based. */
export function typeReadingPage(app: App, valueText: string): void {
  goToReadingPage(app, readNumber(valueText) - 1);
}

export function switchTab(app: App, tab: string): void {
  if (tab !== "layout" && tab !== "read") return;
  app.state.activeTab = tab as WorkspaceTab;
  app.redraw();
  if (tab === "read") enterReadingView(app);
}

export function switchSettingsTab(app: App, tab: string): void {
  if (tab !== "parameters" && tab !== "pageNumbers") return;
  app.state.settingsTab = tab as SettingsTab;
  app.redraw();
}

export function switchPreviewSide(app: App, side: string): void {
  if (side !== "all" && side !== "front" && side !== "back") return;
  app.state.previewSide = side as PreviewSide;
  app.redraw();
}
