/** The user's layout and page-number settings; each key is the `data-option` key of its control. */
export interface LayoutSettings {
  pageCount: number;
  layout: string;
  orientation: string;
  pageOrder: string;
  signaturePageCount: number;
  bindingEdge: string;
  bindingMarginMm: number;
  quality: string;
  printWorkflow: string;
  pageNumberEnabled: boolean;
  pageNumberPosition: string;
  pageNumberFormat: string;
  pageNumberFontSize: number;
  pageNumberBottomMarginMm: number;
  pageNumberShowFirst: boolean;
}

export type OptionKey = keyof LayoutSettings;

export function defaultLayoutSettings(): LayoutSettings {
  return {
    pageCount: 8,
    layout: "twoUp",
    orientation: "landscape",
    pageOrder: "normal",
    signaturePageCount: 0,
    bindingEdge: "none",
    bindingMarginMm: 0,
    quality: "standard",
    printWorkflow: "duplex",
    pageNumberEnabled: false,
    pageNumberPosition: "bottomCenter",
    pageNumberFormat: "number",
    pageNumberFontSize: 10,
    pageNumberBottomMarginMm: 10,
    pageNumberShowFirst: true,
  };
}

export function isOptionKey(key: string): key is OptionKey {
  return Object.prototype.hasOwnProperty.call(defaultLayoutSettings(), key);
}
