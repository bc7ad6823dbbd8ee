import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { PagoraPlan } from "../src/model/backendRecords.js";
import { defaultLayoutSettings } from "../src/model/layoutSettings.js";
import { diagnosticText, previewSheetsForSide, shownDiagnostics } from "../src/model/planPreview.js";
import { layoutExplanationText } from "../src/model/settingsTexts.js";
import { ribbonStatusText } from "../src/model/statusTexts.js";

const sheet = (items: (number | null)[]) => ({ grid: { cols: 2, rows: 1 }, items });
const threeSheets: PagoraPlan = {
  sheets: [sheet([0, 1]), sheet([2, 3]), sheet([4])],
  blankPageCount: 1,
  diagnostics: [],
};

describe("previewSheetsForSide", () => {
  const cases: { name: string; workflow: string; side: "all" | "front" | "back"; labels: string[] }[] = [
    { name: "duplex lists every sheet", workflow: "duplex", side: "back", labels: ["排版页 1", "排版页 2", "排版页 3"] },
    { name: "manual simplex, all", workflow: "manualSimplex", side: "all", labels: ["排版页 1", "排版页 2", "排版页 3"] },
    { name: "manual simplex, fronts", workflow: "manualSimplex", side: "front", labels: ["正面 1（排版页 1）", "正面 2（排版页 3）"] },
    { name: "manual simplex, backs closed by a blank", workflow: "manualSimplex", side: "back", labels: ["背面 1（排版页 2）", "背面 2（补空白）"] },
  ];
  for (const c of cases) {
    it(c.name, () => {
      assert.deepEqual(previewSheetsForSide(threeSheets, c.workflow, c.side).map((s) => s.label), c.labels);
    });
  }

  it("the closing blank back has the last sheet's grid and every slot blank", () => {
    const last = previewSheetsForSide(threeSheets, "manualSimplex", "back")[1];
    assert.deepEqual(last.sheet, { grid: { cols: 2, rows: 1 }, items: [null, null] });
  });

  it("lists nothing without a plan", () => {
    assert.deepEqual(previewSheetsForSide(null, "duplex", "all"), []);
  });
});

describe("diagnostics", () => {
  it("shows only diagnostics that are not info, with their texts", () => {
    const plan: PagoraPlan = {
      ...threeSheets,
      diagnostics: [
        { code: "blankPagesInserted", severity: "info", blankPageCount: 1 },
        { code: "blankPagesInserted", severity: "warning", blankPageCount: 3 },
        { code: "bindingMarginApplied", severity: "warning", blankPageCount: 0 },
        { code: "layoutAutoResolved", severity: "blocker", blankPageCount: 0 },
      ],
    };
    assert.deepEqual(shownDiagnostics(plan).map(diagnosticText), ["已补 3 个空白位", "已应用装订边距", "排版参数已调整"]);
  });
});

describe("layoutExplanationText", () => {
  const base = defaultLayoutSettings();
  const cases: [string, Partial<typeof base>, string][] = [
    ["manual simplex wins over the order", { printWorkflow: "manualSimplex", pageOrder: "saddleStitch" }, "导出会拆成正面和背面两个 PDF；先打印正面，再按打印机进纸方向翻面后打印背面。"],
    ["saddle stitch, one signature", { pageOrder: "saddleStitch" }, "整本文档作为一帖；每个输出面放 2 个源页，双面打印后一张纸承载 4 个源页。"],
    ["saddle stitch, signatures of 8", { pageOrder: "saddleStitch", signaturePageCount: 8 }, "每 8 页分成一帖；每个输出面放 2 个源页，双面打印后一张纸承载 4 个源页。"],
    ["side stitch", { pageOrder: "sideStitch" }, "保持翻页顺序并补齐偶数页，适合侧边装订；单面打印机可拆成正反面文件。"],
    ["odd/even", { pageOrder: "oddEven" }, "先输出奇数位置页面，再输出偶数位置页面，适合手动双面打印。"],
    ["original layout", { layout: "original" }, "保持每页独立输出，只按页序和装订设置整理。"],
    ["two-up layout", {}, "每张输出页放 2 个源页，适合普通打印节省纸张。"],
    ["four-up layout", { layout: "fourUp" }, "每张输出页放 4 个源页，适合草稿或快速预览打印。"],
  ];
  for (const [name, change, want] of cases) it(name, () => assert.equal(layoutExplanationText({ ...base, ...change }), want));
});

describe("ribbonStatusText", () => {
  const empty = { status: "empty", name: null, path: null, pageCount: 0, error: null };
  it("prefers the plan, then the open document", () => {
    assert.equal(ribbonStatusText(threeSheets, { ...empty, status: "open", pageCount: 5 }), "3 张排版页，空白位 1 个");
    assert.equal(ribbonStatusText(null, { ...empty, status: "open", pageCount: 5 }), "已打开 5 页 PDF");
    assert.equal(ribbonStatusText(null, empty), "参数变更会自动刷新预览");
  });
});
