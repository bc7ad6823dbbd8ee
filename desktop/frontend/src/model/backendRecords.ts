// JSON records the back end answers with, as far as the page reads them.

export interface DesktopDocumentState {
  status: string;
  name: string | null;
  path: string | null;
  pageCount: number;
  error: string | null;
}

export interface DesktopRenderedPage {
  pageIndex: number;
  widthPx: number;
  heightPx: number;
  mimeType: string;
  byteLen: number;
  imageDataUrl: string;
}

export interface RasterExportSummary {
  outputPageCount: number;
  blankPageCount: number;
  path: string;
}

export interface FrontBackExportSummary {
  front: RasterExportSummary;
  back: RasterExportSummary;
}

export interface PagoraGrid {
  cols: number;
  rows: number;
}

export interface PagoraSheet {
  grid: PagoraGrid;
  items: (number | null)[];
}

export interface PagoraDiagnostic {
  code: string;
  severity: string;
  blankPageCount: number;
}

export interface PagoraPlan {
  sheets: PagoraSheet[];
  blankPageCount: number;
  diagnostics: PagoraDiagnostic[];
}

export const emptyDocumentState: DesktopDocumentState = {
  status: "empty",
  name: null,
  path: null,
  pageCount: 0,
  error: null,
};
