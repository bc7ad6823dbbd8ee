import type { FrontBackExportSummary, RasterExportSummary } from "../model/backendRecords.js";
import { errorMessage } from "../model/errorMessage.js";
import { buildExportRequest } from "../model/requests.js";
import {
  documentTooShortText,
  exportedFrontBackText,
  exportedText,
  exportFailedText,
  statusTexts,
} from "../model/statusTexts.js";
import { isDocumentOpen } from "./appState.js";
import type { App } from "./app.js";
import { keepingFocus } from "./focusKeeping.js";

/** Exports the layout through the back end's save dialog, as one file or a front/back pair. */
export function exportLayout(app: App): Promise<void> {
  return keepingFocus(app, () => exportThroughDialog(app));
}

async function exportThroughDialog(app: App): Promise<void> {
  const { state } = app;
  if (!isDocumentOpen(state)) {
    state.statusText = statusTexts.exportNeedsDocument;
    app.redraw();
    return;
  }
  if (state.documentState.pageCount < 2) {
    state.statusText = documentTooShortText(state.documentState.pageCount);
    app.redraw();
    return;
  }
  if (state.pageSelection.selectedPages.length < 2) {
    state.statusText = statusTexts.exportTooFewPages;
    app.redraw();
    return;
  }
  const manualSimplex = state.layoutSettings.printWorkflow === "manualSimplex";
  const request = buildExportRequest(state.layoutSettings, state.pageSelection);
  state.busyCount += 1;
  state.statusText = manualSimplex ? statusTexts.exportingFrontBack : statusTexts.exporting;
  app.redraw();
  try {
    if (manualSimplex) {
      const summary = (await app.invoke("export_manual_simplex_pagora_dialog", { request })) as FrontBackExportSummary | null;
      state.statusText = summary == null ? statusTexts.exportCancelled : exportedFrontBackText(summary);
    } else {
      const summary = (await app.invoke("export_pagora_dialog", { request })) as RasterExportSummary | null;
      state.statusText = summary == null ? statusTexts.exportCancelled : exportedText(summary);
    }
  } catch (failure) {
    state.statusText = exportFailedText(errorMessage(failure));
  } finally {
    state.busyCount -= 1;
    app.redraw();
  }
}
