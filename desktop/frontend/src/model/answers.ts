import type { DesktopDocumentState, DesktopRenderedPage } from "./backendRecords.js";
import { isCount, isObject } from "./jsonShape.js";

// Readers of the back end's answers: each throws with a readable message on a malformed answer.

function asRecord(answer: unknown, what: string): Record<string, unknown> {
  if (!isObject(answer)) throw new Error(`${what} is not a JSON object`);
  return answer;
}

/** The answer of `document_state` and `open_pdf_dialog`. */
export function readDocumentState(answer: unknown): DesktopDocumentState {
  const value = asRecord(answer, "document state");
  const text = (v: unknown): string | null => (typeof v === "string" ? v : null);
  if (typeof value.status !== "string") throw new Error("document state has no status");
  return {
    status: value.status,
    name: text(value.name),
    path: text(value.path),
    pageCount: isCount(value.pageCount) ? value.pageCount : 0,
    error: text(value.error),
  };
}

/** The answer of `render_thumbnail` and `render_reading_page`; its image must be a data URL. */
export function readRenderedPage(answer: unknown): DesktopRenderedPage {
  const value = asRecord(answer, "rendered page");
  if (typeof value.imageDataUrl !== "string" || !value.imageDataUrl.startsWith("data:")) {
    throw new Error("rendered page has no image data URL");
  }
  const count = (v: unknown): number => (isCount(v) ? v : 0);
  return {
    pageIndex: count(value.pageIndex),
    widthPx: count(value.widthPx),
    heightPx: count(value.heightPx),
    mimeType: typeof value.mimeType === "string" ? value.mimeType : "",
    byteLen: count(value.byteLen),
    imageDataUrl: value.imageDataUrl,
  };
}
