import type { AppState } from "../app/appState.js";
import type { LayoutSettings, OptionKey } from "../model/layoutSettings.js";
import { normalizeSignaturePageCount } from "../model/optionRules.js";
import {
  bindingEdgeOptions,
  layoutOptions,
  orientationOptions,
  pageNumberFormatOptions,
  pageNumberPositionOptions,
  pageOrderOptions,
  printWorkflowOptions,
  qualityOptions,
  signatureOptions,
  type ChoiceOption,
} from "../model/settingsOptions.js";
import { exportNoticeText, layoutExplanationText, pageNumbersNotice, signatureHint } from "../model/settingsTexts.js";
import { classes, disabledAttr, text } from "./markup.js";

export function renderSettingsPanel(state: AppState): string {
  const tab = (value: string, label: string): string => {
    const active = state.settingsTab === value;
    return `<button type="button" class="${classes("settings-tab", active && "active")}" role="tab" data-settings-tab="${value}" aria-selected="${active}">${label}</button>`;
  };
  const body = state.settingsTab === "pageNumbers" ? renderPageNumbersTab(state.layoutSettings) : renderParametersTab(state.layoutSettings);
  return (
    `<aside class="settings-panel">` +
    `<div class="panel-title"><strong>参数</strong><span>当前输出为排版计划</span></div>` +
    `<div class="settings-tabs" role="tablist" aria-label="排版设置">${tab("parameters", "参数")}${tab("pageNumbers", "页码")}</div>` +
    `<div class="settings-fields">${body}</div>` +
    `</aside>`
  );
}

export function renderParametersTab(settings: LayoutSettings): string {
  return [
    renderSelectField("排版", "layout", layoutOptions, settings.layout),
    renderSelectField("方向", "orientation", orientationOptions, settings.orientation),
    renderSelectField("页序/装订", "pageOrder", pageOrderOptions, settings.pageOrder),
    renderSignatureField(settings),
    renderSelectField("装订边", "bindingEdge", bindingEdgeOptions, settings.bindingEdge),
    renderNumberField("装订边距 mm", "bindingMarginMm", settings.bindingMarginMm, 0, 50),
    renderSelectField("导出质量", "quality", qualityOptions, settings.quality),
    renderSelectField("打印方式", "printWorkflow", printWorkflowOptions, settings.printWorkflow),
    `<div class="layout-explanation">${text(layoutExplanationText(settings))}</div>`,
    `<div class="notice">${text(exportNoticeText(settings))}</div>`,
  ].join("");
}

export function renderPageNumbersTab(settings: LayoutSettings): string {
  return [
    renderCheckboxField("启用页码", "pageNumberEnabled", settings.pageNumberEnabled),
    renderSelectField("位置", "pageNumberPosition", pageNumberPositionOptions, settings.pageNumberPosition),
    renderSelectField("格式", "pageNumberFormat", pageNumberFormatOptions, settings.pageNumberFormat),
    renderNumberField("字号 pt", "pageNumberFontSize", settings.pageNumberFontSize, 6, 36),
    renderNumberField("距底边 mm", "pageNumberBottomMarginMm", settings.pageNumberBottomMarginMm, 3, 50),
    renderCheckboxField("首页显示页码", "pageNumberShowFirst", settings.pageNumberShowFirst),
    `<div class="notice">${text(pageNumbersNotice)}</div>`,
  ].join("");
}

function optionsMarkup(options: readonly ChoiceOption[], chosen: string | number): string {
  return options
    .map((option) => `<option value="${text(String(option.value))}"${option.value === chosen ? " selected" : ""}>${text(option.label)}</option>`)
    .join("");
}

export function renderSelectField(label: string, key: OptionKey, options: readonly ChoiceOption[], chosen: string | number, disabled = false): string {
  return `<label class="field"><span>${text(label)}</span><select data-option="${key}"${disabledAttr(disabled)}>${optionsMarkup(options, chosen)}</select></label>`;
}

export function renderNumberField(label: string, key: OptionKey, value: number, min: number, max: number): string {
  return `<label class="field"><span>${text(label)}</span><input type="number" min="${min}" max="${max}" value="${text(String(value))}" data-option="${key}"></label>`;
}

export function renderCheckboxField(label: string, key: OptionKey, checked: boolean): string {
  return `<label class="checkbox-field"><input type="checkbox" data-option="${key}"${checked ? " checked" : ""}><span>${text(label)}</span></label>`;
}

export function renderSignatureField(settings: LayoutSettings): string {
  const enabled = settings.pageOrder === "saddleStitch";
  const chosen = normalizeSignaturePageCount(settings.signaturePageCount);
  return (
    `<label class="field"><span>每帖页数</span>` +
    `<select data-option="signaturePageCount"${disabledAttr(!enabled)}>${optionsMarkup(signatureOptions, chosen)}</select>` +
    `<small class="field-hint">${text(signatureHint(settings))}</small></label>`
  );
}
