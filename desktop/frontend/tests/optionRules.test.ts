import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { defaultLayoutSettings, type LayoutSettings, type OptionKey } from "../src/model/layoutSettings.js";
import { applyOptionValue } from "../src/model/optionRules.js";

describe("applyOptionValue", () => {
  const cases: { name: string; key: OptionKey; value?: string; checked?: boolean; start?: Partial<LayoutSettings>; want: Partial<LayoutSettings>; resetSide?: boolean }[] = [
    { name: "page count 1 becomes 2", key: "pageCount", value: "1", want: { pageCount: 2 } },
    { name: "an emptied page count becomes 2", key: "pageCount", value: "", want: { pageCount: 2 } },
    { name: "page count 12.9 becomes 12", key: "pageCount", value: "12.9", want: { pageCount: 12 } },
    { name: "page count stops at the field's limit", key: "pageCount", value: "20000", want: { pageCount: 9999 } },
    { name: "a runaway page count stops at the field's limit", key: "pageCount", value: "1000000000", want: { pageCount: 9999 } },
    { name: "font size 40 becomes 36", key: "pageNumberFontSize", value: "40", want: { pageNumberFontSize: 36 } },
    { name: "font size 6.9 becomes 6", key: "pageNumberFontSize", value: "6.9", want: { pageNumberFontSize: 6 } },
    { name: "bottom margin 2.5 becomes 3", key: "pageNumberBottomMarginMm", value: "2.5", want: { pageNumberBottomMarginMm: 3 } },
    { name: "bottom margin 80 becomes 50", key: "pageNumberBottomMarginMm", value: "80", want: { pageNumberBottomMarginMm: 50 } },
    { name: "binding margin is kept as typed", key: "bindingMarginMm", value: "7.5", want: { bindingMarginMm: 7.5 } },
    { name: "a negative binding margin is kept as typed", key: "bindingMarginMm", value: "-3", want: { bindingMarginMm: -3 } },
    { name: "an offered signature count stays a number", key: "signaturePageCount", value: "8", start: { pageOrder: "saddleStitch" }, want: { signaturePageCount: 8 } },
    { name: "another signature count becomes 0", key: "signaturePageCount", value: "6", start: { pageOrder: "saddleStitch" }, want: { signaturePageCount: 0 } },
    { name: "leaving saddle stitch clears the signature", key: "pageOrder", value: "sideStitch", start: { pageOrder: "saddleStitch", signaturePageCount: 16 }, want: { pageOrder: "sideStitch", signaturePageCount: 0 } },
    { name: "choosing saddle stitch keeps the signature", key: "pageOrder", value: "saddleStitch", start: { signaturePageCount: 0 }, want: { pageOrder: "saddleStitch", signaturePageCount: 0 } },
    { name: "a flag takes the ticked state", key: "pageNumberEnabled", checked: true, value: "on", want: { pageNumberEnabled: true } },
    { name: "leaving manual simplex resets the side view", key: "printWorkflow", value: "duplex", start: { printWorkflow: "manualSimplex" }, want: { printWorkflow: "duplex" }, resetSide: true },
    { name: "choosing manual simplex keeps the side view", key: "printWorkflow", value: "manualSimplex", want: { printWorkflow: "manualSimplex" }, resetSide: false },
    { name: "text values are stored as text", key: "quality", value: "high", want: { quality: "high" } },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const start = { ...defaultLayoutSettings(), ...c.start };
      const result = applyOptionValue(start, c.key, { checked: c.checked ?? false, value: c.value ?? "" });
      assert.deepEqual(result.settings, { ...start, ...c.want });
      if (c.resetSide !== undefined) assert.equal(result.resetPreviewSide, c.resetSide);
    });
  }
});
