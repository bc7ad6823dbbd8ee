import { canExport, isDocumentOpen, type AppState } from "../app/appState.js";
import { maxReadingZoom, minReadingZoom, zoomListOptions } from "../model/readingZoom.js";
import { ribbonStatusText } from "../model/statusTexts.js";
import { classes, disabledAttr, text } from "./markup.js";

export function renderRibbon(state: AppState): string {
  const tab = (value: string, label: string): string => {
    const active = state.activeTab === value;
    return `<button type="button" class="${classes("ribbon-tab", active && "active")}" role="tab" data-tab="${value}" aria-selected="${active}">${label}</button>`;
  };
  const band = state.activeTab === "read" ? renderReadingRibbonBand(state) : renderLayoutRibbonBand(state);
  return `<header class="ribbon"><div class="ribbon-tabs" role="tablist" aria-label="工作区">${tab("layout", "排版")}${tab("read", "阅读")}</div>${band}</header>`;
}

export function renderRibbonGroup(label: string, controls: string, extraClass?: string): string {
  return `<div class="${classes("ribbon-group", extraClass)}"><div class="ribbon-control-row">${controls}</div><div class="ribbon-group-label">${text(label)}</div></div>`;
}

export function renderRibbonButton(label: string, command: string, options: { large?: boolean; disabled?: boolean } = {}): string {
  return `<button type="button" class="${classes("ribbon-button", options.large && "large")}" data-ribbon-command="${command}"${disabledAttr(options.disabled ?? false)}>${text(label)}</button>`;
}

const openButton = (): string => renderRibbonGroup("文件", renderRibbonButton("打开 PDF", "open-pdf", { large: true }));

export function renderLayoutRibbonBand(state: AppState): string {
  const status = `<span class="ribbon-status">${text(ribbonStatusText(state.currentPlan, state.documentState))}</span>`;
  return `<div class="ribbon-band">${openButton()}${renderRibbonGroup("排版输出", renderRibbonButton("导出", "export", { disabled: !canExport(state) }))}${renderRibbonGroup("状态", status, "ribbon-status-group")}</div>`;
}

export function renderReadingRibbonBand(state: AppState): string {
  const open = isDocumentOpen(state);
  const page = state.readingPageIndex;
  const count = state.layoutSettings.pageCount;
  const zoom = state.readingZoom;
  const reading = [
    renderRibbonButton("上一页", "reader-prev", { disabled: !open || page <= 0 }),
    renderRibbonButton("下一页", "reader-next", { disabled: !open || page >= count - 1 }),
    renderRibbonButton("缩小", "reader-zoom-out", { disabled: !open || zoom <= minReadingZoom }),
    renderRibbonButton("放大", "reader-zoom-in", { disabled: !open || zoom >= maxReadingZoom }),
  ].join("");
  const zoomOptions = zoomListOptions(zoom)
    .map((option) => `<option value="${option.value}"${option.value === zoom ? " selected" : ""}>${option.label}</option>`)
    .join("");
  const view =
    `<label class="ribbon-field"><span>页码</span><input type="number" min="1" max="${Math.max(1, count)}" step="1" value="${page + 1}" data-reader-page${disabledAttr(!open)}></label>` +
    `<label class="ribbon-field"><span>缩放</span><select data-reader-zoom${disabledAttr(!open)}>${zoomOptions}</select></label>`;
  return `<div class="ribbon-band">${openButton()}${renderRibbonGroup("阅读", reading)}${renderRibbonGroup("视图", view)}</div>`;
}
