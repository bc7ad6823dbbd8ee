import type { AppState } from "../app/appState.js";
import type { PagoraPlan } from "../model/backendRecords.js";
import {
  diagnosticText,
  previewSheetsForSide,
  sheetGridText,
  shownDiagnostics,
  slotText,
  type PreviewSheet,
} from "../model/planPreview.js";
import { classes, text } from "./markup.js";

export function renderPreviewPanel(state: AppState): string {
  return `<section class="preview-panel" aria-label="排版预览">${renderPlanPreview(state)}</section>`;
}

export function renderPlanPreview(state: AppState): string {
  const plan = state.currentPlan;
  if (!plan) {
    return `<div class="empty-preview"><strong>设置页数与排版参数</strong><span>生成后可检查页序、空白位和装订效果。</span></div>`;
  }
  const manualSimplex = state.layoutSettings.printWorkflow === "manualSimplex";
  const sheets = previewSheetsForSide(plan, state.layoutSettings.printWorkflow, state.previewSide);
  return (
    (manualSimplex ? renderPreviewSideTabs(state) : "") +
    `<div class="preview-content"><div class="sheet-grid">${sheets.map(renderSheetCard).join("")}</div>${renderDiagnostics(plan)}</div>`
  );
}

export function renderPreviewSideTabs(state: AppState): string {
  const tab = (value: string, label: string): string => {
    const active = state.previewSide === value;
    return `<button type="button" class="${classes("preview-side-tab", active && "active")}" role="tab" data-preview-side-tab="${value}" aria-selected="${active}">${label}</button>`;
  };
  return `<div class="preview-side-tabs" role="tablist" aria-label="手动翻面预览">${tab("all", "全部")}${tab("front", "正面")}${tab("back", "背面")}</div>`;
}

function renderSheetCard({ label, sheet }: PreviewSheet): string {
  const cells = sheet.items
    .map((item) => `<div class="${classes("cell", item === null && "blank")}">${text(slotText(item))}</div>`)
    .join("");
  return (
    `<article class="sheet-card"><header class="sheet-card-header"><strong>${text(label)}</strong><span>${text(sheetGridText(sheet))}</span></header>` +
    `<div class="cell-grid" style="--cols: ${sheet.grid.cols}; --rows: ${sheet.grid.rows}">${cells}</div></article>`
  );
}

export function renderDiagnostics(plan: PagoraPlan): string {
  const shown = shownDiagnostics(plan);
  if (shown.length === 0) return `<div class="diagnostics ok">无额外调整</div>`;
  return `<div class="diagnostics">${shown.map((d) => `<span class="diagnostic">${text(diagnosticText(d))}</span>`).join("")}</div>`;
}
