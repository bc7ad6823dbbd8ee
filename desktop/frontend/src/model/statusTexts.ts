import type { DesktopDocumentState, FrontBackExportSummary, PagoraPlan, RasterExportSummary } from "./backendRecords.js";

// Texts of the status line and the ribbon's status group.

export const statusTexts = {
  ready: "就绪",
  tooFewPages: "请至少选择 2 页。",
  planning: "正在生成排版计划...",
  planned: "排版计划已生成",
  opening: "正在打开 PDF...",
  notOpened: "未打开 PDF",
  exportNeedsDocument: "请先打开 PDF。",
  exportTooFewPages: "请至少选择 2 页再导出。",
  exportingFrontBack: "正在准备正面/背面导出；保存框选择的是基础文件名...",
  exporting: "正在准备导出...",
  exportCancelled: "已取消导出",
} as const;

export const planFailedText = (message: string): string => `生成失败：${message}`;
export const openFailedText = (message: string): string => `打开失败：${message}`;
export const exportFailedText = (message: string): string => `导出失败：${message}`;
export const documentStateFailedText = (message: string): string => `读取文档状态失败：${message}`;
export const readingPageLoadedText = (pageNumber: number): string => `已加载第 ${pageNumber} 页`;
export const readingPageFailedText = (message: string): string => `阅读页加载失败：${message}`;

/** An open document too short to lay out: at least two pages are needed. */
export const documentTooShortText = (pageCount: number): string =>
  `已打开的 PDF 只有 ${pageCount} 页，至少需要 2 页才能排版和导出。`;

export function exportedText(summary: RasterExportSummary): string {
  return `已导出 ${summary.outputPageCount} 张排版页，空白位 ${summary.blankPageCount} 个：${summary.path}`;
}

export function exportedFrontBackText(summary: FrontBackExportSummary): string {
  return `已导出两个 PDF。正面文件：${summary.front.path}；背面文件：${summary.back.path}。请先打印正面文件，翻面后打印背面文件。`;
}

export function ribbonStatusText(plan: PagoraPlan | null, documentState: DesktopDocumentState): string {
  if (plan) return `${plan.sheets.length} 张排版页，空白位 ${plan.blankPageCount} 个`;
  if (documentState.status === "open") return `已打开 ${documentState.pageCount} 页 PDF`;
  return "参数变更会自动刷新预览";
}
