import type { LayoutSettings } from "./layoutSettings.js";
import { selectedPagesText, type PageSelection } from "./pageSelection.js";

// Requests for `plan_pagora_json` and the export commands. Key order is part of the form.

export interface PlanRequest {
  pageCount: number;
  pages: string;
  layout: string;
  orientation: string;
  pageOrder: string;
  signaturePageCount: number | null;
  bindingEdge: string;
  bindingMarginMm: number;
}

export interface PageNumberingRequest {
  enabled: true;
  position: string;
  format: string;
  startNumber: number;
  sourceTotalPageCount: number;
  fontSizePt: number;
  bottomMarginMm: number;
  showFirstPage: boolean;
}

export interface ExportRequest {
  pages: string;
  layout: string;
  orientation: string;
  pageOrder: string;
  signaturePageCount: number | null;
  bindingEdge: string;
  bindingMarginMm: number;
  quality: string;
  printWorkflow: string;
  pageNumbering: PageNumberingRequest | null;
}

function signatureOrNull(settings: LayoutSettings): number | null {
  return settings.signaturePageCount > 0 ? settings.signaturePageCount : null;
}

export function buildPlanRequest(settings: LayoutSettings, selection: PageSelection): PlanRequest {
  return {
    pageCount: settings.pageCount,
    pages: selectedPagesText(selection),
    layout: settings.layout,
    orientation: settings.orientation,
    pageOrder: settings.pageOrder,
    signaturePageCount: signatureOrNull(settings),
    bindingEdge: settings.bindingEdge,
    bindingMarginMm: settings.bindingMarginMm,
  };
}

export function buildExportRequest(settings: LayoutSettings, selection: PageSelection): ExportRequest {
  return {
    pages: selectedPagesText(selection),
    layout: settings.layout,
    orientation: settings.orientation,
    pageOrder: settings.pageOrder,
    signaturePageCount: signatureOrNull(settings),
    bindingEdge: settings.bindingEdge,
    bindingMarginMm: settings.bindingMarginMm,
    quality: settings.quality,
    printWorkflow: settings.printWorkflow,
    pageNumbering: settings.pageNumberEnabled
      ? {
          enabled: true,
          position: settings.pageNumberPosition,
          format: settings.pageNumberFormat,
          startNumber: 1,
          sourceTotalPageCount: settings.pageCount,
          fontSizePt: settings.pageNumberFontSize,
          bottomMarginMm: settings.pageNumberBottomMarginMm,
          showFirstPage: settings.pageNumberShowFirst,
        }
      : null,
  };
}
