import type { AppState } from "../app/appState.js";
import { classes } from "./markup.js";
import { renderPreviewPanel } from "./previewPanel.js";
import { renderReaderPanel } from "./readerPanel.js";
import { renderRibbon } from "./ribbon.js";
import { renderSettingsPanel } from "./settingsPanel.js";
import { renderSourcePanel } from "./sourcePanel.js";

/** The markup of the whole page, drawn from the state, with its long lists left empty. */
export function renderAppMarkup(state: AppState): string {
  const reading = state.activeTab === "read";
  const main = reading ? renderReaderPanel(state) : renderPreviewPanel(state);
  return (
    `<main class="${classes("app-shell", reading && "reading-mode")}">` +
    renderRibbon(state) +
    `<section class="workspace">${renderSourcePanel(state)}${main}${reading ? "" : renderSettingsPanel(state)}</section>` +
    `</main>`
  );
}
