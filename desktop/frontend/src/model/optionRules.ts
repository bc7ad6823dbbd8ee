import type { LayoutSettings, OptionKey } from "./layoutSettings.js";

/** Limits of the "总页数" field; the upper one is enforced too, so a typed count cannot run away. */
export const minPageCount = 2;
export const maxPageCount = 9999;

export const signaturePageCounts: readonly number[] = [0, 4, 8, 12, 16, 24, 32, 48, 64];

/** What a changed control offers: its ticked state and its value text. */
export interface ControlInput {
  checked: boolean;
  value: string;
}

/** A typed number; an emptied field, or text that is no number, reads as 0. */
export function readNumber(text: string): number {
  if (text.trim() === "") return 0;
  const value = Number(text);
  return Number.isNaN(value) ? 0 : value;
}

export function normalizePageCountSetting(value: number): number {
  if (Number.isNaN(value)) return minPageCount;
  return Math.min(maxPageCount, Math.max(minPageCount, Math.floor(value)));
}

export function normalizeSignaturePageCount(value: number): number {
  return signaturePageCounts.includes(value) ? value : 0;
}

function floorClamp(value: number, low: number, high: number): number {
  if (Number.isNaN(value)) return low;
  return Math.min(high, Math.max(low, Math.floor(value)));
}

/**
 * The settings after one control changed. The new value takes the kind of the current one; then
 * the key's rule applies. `resetPreviewSide` tells that the preview's side view must return to "all".
 */
export function applyOptionValue(
  settings: LayoutSettings,
  key: OptionKey,
  input: ControlInput,
): { settings: LayoutSettings; resetPreviewSide: boolean } {
  const current = settings[key];
  const raw = typeof current === "boolean" ? input.checked : typeof current === "number" ? readNumber(input.value) : input.value;
  const next: LayoutSettings = { ...settings, [key]: raw };
  let resetPreviewSide = false;
  switch (key) {
    case "pageCount":
      next.pageCount = normalizePageCountSetting(next.pageCount);
      break;
    case "pageOrder":
      if (next.pageOrder !== "saddleStitch") next.signaturePageCount = 0;
      break;
    case "signaturePageCount":
      next.signaturePageCount = normalizeSignaturePageCount(next.signaturePageCount);
      break;
    case "pageNumberFontSize":
      next.pageNumberFontSize = floorClamp(next.pageNumberFontSize, 6, 36);
      break;
    case "pageNumberBottomMarginMm":
      next.pageNumberBottomMarginMm = floorClamp(next.pageNumberBottomMarginMm, 3, 50);
      break;
    case "printWorkflow":
      resetPreviewSide = next.printWorkflow !== "manualSimplex";
      break;
    default:
      break;
  }
  return { settings: next, resetPreviewSide };
}
