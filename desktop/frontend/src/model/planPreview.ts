import type { PagoraDiagnostic, PagoraPlan, PagoraSheet } from "./backendRecords.js";

export type PreviewSide = "all" | "front" | "back";

export interface PreviewSheet {
  label: string;
  sheet: PagoraSheet;
}

/** The sheet cards of the preview for the print workflow and the chosen side. */
export function previewSheetsForSide(plan: PagoraPlan | null, printWorkflow: string, side: PreviewSide): PreviewSheet[] {
  if (!plan) return [];
  if (printWorkflow !== "manualSimplex" || side === "all") {
    return plan.sheets.map((sheet, index) => ({ label: `排版页 ${index + 1}`, sheet }));
  }
  const wanted = side === "front" ? 0 : 1;
  const name = side === "front" ? "正面" : "背面";
  const listed: PreviewSheet[] = [];
  plan.sheets.forEach((sheet, index) => {
    if (index % 2 === wanted) listed.push({ label: `${name} ${listed.length + 1}（排版页 ${index + 1}）`, sheet });
  });
  const last = plan.sheets[plan.sheets.length - 1];
  if (side === "back" && last && plan.sheets.length % 2 === 1) {
    const slots = last.grid.cols * last.grid.rows;
    listed.push({
      label: `背面 ${listed.length + 1}（补空白）`,
      sheet: { grid: { ...last.grid }, items: new Array<null>(slots).fill(null) },
    });
  }
  return listed;
}

/** Diagnostics worth a chip: every one whose severity is not "info". */
export function shownDiagnostics(plan: PagoraPlan): PagoraDiagnostic[] {
  return plan.diagnostics.filter((diagnostic) => diagnostic.severity !== "info");
}

export function diagnosticText(diagnostic: PagoraDiagnostic): string {
  switch (diagnostic.code) {
    case "blankPagesInserted":
      return `已补 ${diagnostic.blankPageCount} 个空白位`;
    case "bindingMarginApplied":
      return "已应用装订边距";
    default:
      return "排版参数已调整";
  }
}

export function sheetGridText(sheet: PagoraSheet): string {
  return `${sheet.grid.cols} x ${sheet.grid.rows}`;
}

export function slotText(item: number | null): string {
  return item === null ? "空白" : `源页 ${item + 1}`;
}
