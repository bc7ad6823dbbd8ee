import { signaturePageCounts } from "./optionRules.js";

/** One entry of a list control: the stored value and the label shown. */
export interface ChoiceOption {
  value: string | number;
  label: string;
}

export const layoutOptions: readonly ChoiceOption[] = [
  { value: "original", label: "原样输出" },
  { value: "twoUp", label: "2 合 1" },
  { value: "fourUp", label: "4 合 1" },
];

export const orientationOptions: readonly ChoiceOption[] = [
  { value: "portrait", label: "纵向" },
  { value: "landscape", label: "横向" },
];

export const pageOrderOptions: readonly ChoiceOption[] = [
  { value: "normal", label: "正常顺序" },
  { value: "oddEven", label: "奇偶页排序" },
  { value: "saddleStitch", label: "骑马钉" },
  { value: "sideStitch", label: "平钉" },
];

export const signatureOptions: readonly ChoiceOption[] = signaturePageCounts.map((count) => ({
  value: count,
  label: count === 0 ? "整本一帖" : `每帖 ${count} 页`,
}));

export const bindingEdgeOptions: readonly ChoiceOption[] = [
  { value: "none", label: "不预留" },
  { value: "left", label: "左侧" },
  { value: "right", label: "右侧" },
  { value: "top", label: "顶部" },
  { value: "mirrored", label: "单双页镜像" },
];

export const qualityOptions: readonly ChoiceOption[] = [
  { value: "standard", label: "标准" },
  { value: "high", label: "高清" },
];

export const printWorkflowOptions: readonly ChoiceOption[] = [
  { value: "duplex", label: "双面打印机" },
  { value: "manualSimplex", label: "单面打印机手动翻面" },
];

export const pageNumberPositionOptions: readonly ChoiceOption[] = [
  { value: "bottomCenter", label: "底部居中" },
  { value: "bottomLeft", label: "底部左侧" },
  { value: "bottomRight", label: "底部右侧" },
  { value: "bottomOutside", label: "底部外侧" },
  { value: "bottomInside", label: "底部内侧" },
];

export const pageNumberFormatOptions: readonly ChoiceOption[] = [
  { value: "number", label: "1" },
  { value: "pageNumber", label: "Page 1" },
  { value: "numberOfTotal", label: "1 / 10" },
  { value: "pageNumberOfTotal", label: "Page 1 / 10" },
];
