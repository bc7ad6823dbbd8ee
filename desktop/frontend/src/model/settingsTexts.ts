import type { LayoutSettings } from "./layoutSettings.js";

export const pageNumbersNotice = "页码显示源 PDF 原页码，并添加到每个源页区域内；不会修改源 PDF。";

export function signatureHint(settings: LayoutSettings): string {
  return settings.pageOrder === "saddleStitch" ? "仅骑马钉使用；页数必须是 4 的倍数。" : "仅选择骑马钉时需要设置。";
}

/** The explanation under the parameters: the first rule that applies. */
export function layoutExplanationText(settings: LayoutSettings): string {
  if (settings.printWorkflow === "manualSimplex") {
    return "导出会拆成正面和背面两个 PDF；先打印正面，再按打印机进纸方向翻面后打印背面。";
  }
  switch (settings.pageOrder) {
    case "saddleStitch": {
      const lead = settings.signaturePageCount > 0 ? `每 ${settings.signaturePageCount} 页分成一帖；` : "整本文档作为一帖；";
      return `${lead}每个输出面放 2 个源页，双面打印后一张纸承载 4 个源页。`;
    }
    case "sideStitch":
      return "保持翻页顺序并补齐偶数页，适合侧边装订；单面打印机可拆成正反面文件。";
    case "oddEven":
      return "先输出奇数位置页面，再输出偶数位置页面，适合手动双面打印。";
  }
  switch (settings.layout) {
    case "original":
      return "保持每页独立输出，只按页序和装订设置整理。";
    case "fourUp":
      return "每张输出页放 4 个源页，适合草稿或快速预览打印。";
    default:
      return "每张输出页放 2 个源页，适合普通打印节省纸张。";
  }
}

export function exportNoticeText(settings: LayoutSettings): string {
  return settings.printWorkflow === "manualSimplex"
    ? "保存时请选择基础文件名；程序会在同目录生成 -front.pdf 和 -back.pdf 两个文件，源 PDF 不会被覆盖。"
    : "导出单个图片型 PDF；打印时可在 PDF 软件中选择双面打印。源 PDF 不会被覆盖。";
}
