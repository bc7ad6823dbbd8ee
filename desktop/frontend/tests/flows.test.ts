import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { App, type PageView, type ReaderLayout } from "../src/app/app.js";
import { canExport, isBusy } from "../src/app/appState.js";
import { exportLayout } from "../src/app/exportFlow.js";
import { openPdf } from "../src/app/openFlow.js";
import { applyOptionChange } from "../src/app/optionChange.js";
import { refreshPlan } from "../src/app/planFlow.js";
import {
  followReaderScroll,
  followWindowResize,
  goToReadingPage,
  loadReadingPage,
  loadVisibleReadingPages,
} from "../src/app/readingView.js";
import { runRibbonCommand, switchTab } from "../src/app/ribbonCommands.js";
import { handlePageCellClick } from "../src/app/selection.js";
import { loadInitialDocument } from "../src/app/startUp.js";

interface Call {
  name: string;
  args: Record<string, unknown>;
  resolve: (value: unknown) => void;
  reject: (failure: unknown) => void;
}

const settle = () => new Promise((resolve) => setImmediate(resolve));
const plain = { shiftKey: false, ctrlKey: false, metaKey: false };
const planText = (sheets: number) =>
  JSON.stringify({ sheets: Array.from({ length: sheets }, () => ({ grid: { cols: 2, rows: 1 }, items: [0, 1] })), blankPageCount: 0, diagnostics: [] });
const openDocument = (pageCount: number) => ({ status: "open", name: "a.pdf", path: "/tmp/a.pdf", pageCount, error: null });
const rendered = (pageIndex: number) => ({ pageIndex, widthPx: 1, heightPx: 1, mimeType: "image/png", byteLen: 1, imageDataUrl: "data:image/png;base64,AA" });

/** An app whose commands wait until the test answers them, on a page view that draws nothing. */
function harness(readerLayout: ReaderLayout | null = null) {
  const calls: Call[] = [];
  const ticks: (() => void)[] = [];
  /** The control the test gave the focus, and every focus given back with whether the page was busy then. */
  const focus = { control: null as object | null, givenBack: [] as { control: object; busy: boolean }[] };
  const view: PageView = {
    redraw() {},
    updateStatusLine() {},
    rerenderReaderPageCard() {},
    markActiveReadingPage() {},
    readerLayout: () => readerLayout,
    scrollReaderTo() {},
    readerScrolledByUser: () => true,
    readerInput() {},
    resetScrollPositions() {},
    visibleSourceCells: () => null,
    focusedControl: () => focus.control,
    refocus: (control) => focus.givenBack.push({ control, busy: isBusy(app.state) }),
  };
  const app = new App(
    (name, args = {}) => new Promise((resolve, reject) => calls.push({ name, args, resolve, reject })),
    view,
    (task) => ticks.push(task),
  );
  /** Runs the tasks queued for the next tick (not those they queue in turn). */
  const tick = () => ticks.splice(0).forEach((task) => task());
  const pending = (name: string) => calls.filter((c) => c.name === name);
  const take = (name: string, at = 0): Call => {
    const call = pending(name)[at];
    assert.ok(call, `a ${name} call is waiting`);
    calls.splice(calls.indexOf(call), 1);
    return call;
  };
  const answer = async (name: string, value: unknown, at = 0) => {
    take(name, at).resolve(value);
    await settle();
  };
  const refuse = async (name: string, text: string, at = 0) => {
    take(name, at).reject(text);
    await settle();
  };
  /** Opens a document of `pageCount` pages and answers its first plan. */
  const open = async (pageCount: number) => {
    const flow = openPdf(app);
    await answer("open_pdf_dialog", openDocument(pageCount));
    if (pageCount >= 2) await answer("plan_pagora_json", planText(1));
    await flow;
  };
  return { app, calls, pending, answer, refuse, open, tick, focus };
}

describe("start-up", () => {
  it("plans the default eight pages without an open document", async () => {
    const h = harness();
    void loadInitialDocument(h.app);
    await h.answer("document_state", { status: "empty", name: null, path: null, pageCount: 0, error: null });
    assert.equal(
      JSON.stringify(h.pending("plan_pagora_json")[0].args),
      '{"request":{"pageCount":8,"pages":"1,2,3,4,5,6,7,8","layout":"twoUp","orientation":"landscape","pageOrder":"normal","signaturePageCount":null,"bindingEdge":"none","bindingMarginMm":0}}',
    );
  });

  it("reports a failed document state and plans nothing", async () => {
    const h = harness();
    void loadInitialDocument(h.app);
    await h.refuse("document_state", "pagora-state-failed");
    assert.equal(h.app.state.statusText, "读取文档状态失败：pagora-state-failed");
    assert.equal(h.calls.length, 0);
  });
});

describe("plan answers", () => {
  it("only the newest request's answer counts, whatever order they arrive in", async () => {
    const h = harness();
    const sheets = () => h.app.state.currentPlan?.sheets.length ?? null;
    void refreshPlan(h.app);
    applyOptionChange(h.app, "layout", { checked: false, value: "fourUp" });
    applyOptionChange(h.app, "layout", { checked: false, value: "original" });
    await h.answer("plan_pagora_json", planText(5), 1);
    assert.equal(sheets(), null);
    await h.answer("plan_pagora_json", planText(3), 1);
    assert.equal(sheets(), 3);
    assert.equal(h.app.state.statusText, "排版计划已生成");
    await h.refuse("plan_pagora_json", "late failure");
    assert.equal(sheets(), 3);
    assert.equal(h.app.state.statusText, "排版计划已生成");
  });

  it("an answer that arrives after the selection became too small is dropped", async () => {
    const h = harness();
    void refreshPlan(h.app);
    handlePageCellClick(h.app, 2, plain);
    assert.equal(h.app.state.statusText, "请至少选择 2 页。");
    await h.answer("plan_pagora_json", planText(4));
    assert.equal(h.app.state.currentPlan, null);
    assert.equal(h.app.state.statusText, "请至少选择 2 页。");
  });

  it("a failed plan keeps the previous plan and shows the back end's text", async () => {
    const h = harness();
    void refreshPlan(h.app);
    await h.answer("plan_pagora_json", planText(2));
    void refreshPlan(h.app);
    await h.refuse("plan_pagora_json", "invalid type: floating point `7.5`, expected u16");
    assert.equal(h.app.state.currentPlan?.sheets.length, 2);
    assert.equal(h.app.state.statusText, "生成失败：invalid type: floating point `7.5`, expected u16");
  });

  it("plan text that does not parse counts as a failure", async () => {
    const h = harness();
    void refreshPlan(h.app);
    await h.answer("plan_pagora_json", "{oops");
    assert.match(h.app.state.statusText, /^生成失败：/);
  });
});

describe("busy", () => {
  it("export stays disabled until the export ends, even when a plan ends first", async () => {
    const h = harness();
    await h.open(4);
    assert.equal(canExport(h.app.state), true);
    void exportLayout(h.app);
    void refreshPlan(h.app);
    assert.equal(canExport(h.app.state), false);
    await h.answer("plan_pagora_json", planText(2));
    assert.equal(canExport(h.app.state), false);
    await h.answer("export_pagora_dialog", null);
    assert.equal(canExport(h.app.state), true);
    assert.equal(h.app.state.statusText, "已取消导出");
  });
});

describe("open", () => {
  it("takes over a document: page count, selection, thumbnails and a new plan", async () => {
    const h = harness();
    const flow = openPdf(h.app);
    await h.answer("open_pdf_dialog", openDocument(12));
    assert.equal(h.app.state.layoutSettings.pageCount, 12);
    assert.deepEqual(h.app.state.pageSelection.selectedPages, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    assert.equal(h.app.state.currentPlan, null);
    assert.deepEqual(h.pending("render_thumbnail").map((c) => c.args.pageIndex), [0, 1]);
    assert.equal((h.pending("plan_pagora_json")[0].args.request as { pages: string }).pages, "1,2,3,4,5,6,7,8,9,10,11,12");
    await h.answer("plan_pagora_json", planText(6));
    await flow;
    assert.equal(h.app.state.statusText, "排版计划已生成");
  });

  it("a cancelled dialog keeps the document, the selection and the plan", async () => {
    const h = harness();
    await h.open(6);
    const before = { ...h.app.state, layoutSettings: { ...h.app.state.layoutSettings } };
    const flow = openPdf(h.app);
    await h.answer("open_pdf_dialog", { status: "cancelled", name: null, path: null, pageCount: 0, error: "Open PDF was cancelled." });
    await flow;
    assert.equal(h.app.state.statusText, "Open PDF was cancelled.");
    assert.equal(h.app.state.documentState, before.documentState);
    assert.equal(h.app.state.pageSelection, before.pageSelection);
    assert.equal(h.app.state.currentPlan, before.currentPlan);
    assert.equal(canExport(h.app.state), true);
  });

  it("a rejected open says so and changes nothing else", async () => {
    const h = harness();
    await h.open(6);
    const document = h.app.state.documentState;
    const flow = openPdf(h.app);
    await h.refuse("open_pdf_dialog", "pagora-open-pdf-failed: bad xref");
    await flow;
    assert.equal(h.app.state.statusText, "打开失败：pagora-open-pdf-failed: bad xref");
    assert.equal(h.app.state.documentState, document);
  });

  it("a one-page document replaces the old state, says why nothing is laid out and keeps export disabled", async () => {
    const h = harness();
    await h.open(6);
    void goToReadingPage(h.app, 3);
    const flow = openPdf(h.app);
    await h.answer("open_pdf_dialog", openDocument(1));
    await flow;
    const { state } = h.app;
    assert.equal(state.documentState.pageCount, 1);
    assert.equal(state.layoutSettings.pageCount, 1);
    assert.deepEqual(state.pageSelection.selectedPages, [0]);
    assert.equal(state.currentPlan, null);
    assert.equal(state.readingPageIndex, 0);
    assert.equal(state.readingPagesLoading.size, 0);
    assert.equal(state.statusText, "已打开的 PDF 只有 1 页，至少需要 2 页才能排版和导出。");
    assert.equal(h.pending("plan_pagora_json").length, 0);
    assert.equal(canExport(state), false);
    await exportLayout(h.app);
    assert.equal(h.pending("export_pagora_dialog").length, 0);
  });
});

describe("export", () => {
  const cases = [
    { workflow: "duplex", command: "export_pagora_dialog", summary: { outputPageCount: 3, blankPageCount: 1, path: "/tmp/out.pdf" }, text: "已导出 3 张排版页，空白位 1 个：/tmp/out.pdf" },
    {
      workflow: "manualSimplex",
      command: "export_manual_simplex_pagora_dialog",
      summary: { front: { path: "/tmp/o-front.pdf" }, back: { path: "/tmp/o-back.pdf" } },
      text: "已导出两个 PDF。正面文件：/tmp/o-front.pdf；背面文件：/tmp/o-back.pdf。请先打印正面文件，翻面后打印背面文件。",
    },
  ];
  for (const c of cases) {
    it(`${c.workflow} calls only ${c.command}`, async () => {
      const h = harness();
      await h.open(4);
      applyOptionChange(h.app, "printWorkflow", { checked: false, value: c.workflow });
      await h.answer("plan_pagora_json", planText(2));
      const flow = exportLayout(h.app);
      assert.deepEqual(h.calls.map((call) => call.name).filter((n) => n.startsWith("export")), [c.command]);
      await h.answer(c.command, c.summary);
      await flow;
      assert.equal(h.app.state.statusText, c.text);
    });
  }

  it("refuses without a document and with fewer than two pages", async () => {
    const h = harness();
    await exportLayout(h.app);
    assert.equal(h.app.state.statusText, "请先打开 PDF。");
    await h.open(4);
    handlePageCellClick(h.app, 1, plain);
    await exportLayout(h.app);
    assert.equal(h.app.state.statusText, "请至少选择 2 页再导出。");
    assert.equal(h.calls.filter((c) => c.name.startsWith("export")).length, 0);
  });

  it("shows a rejection behind its prefix", async () => {
    const h = harness();
    await h.open(4);
    const flow = exportLayout(h.app);
    await h.refuse("export_pagora_dialog", "pagora-render-failed-page-2: blocked");
    await flow;
    assert.equal(h.app.state.statusText, "导出失败：pagora-render-failed-page-2: blocked");
  });
});

describe("focus", () => {
  it("open and export give the focus back once they have ended and the page is no longer busy, however they end", async () => {
    // (flow, its command, the steps that end it: an answer or a refusal of a command)
    type Step = [string, unknown] | [string, "refused"];
    const cases: [string, (app: App) => Promise<void>, Step[]][] = [
      ["export, cancelled", exportLayout, [["export_pagora_dialog", null]]],
      ["export, refused", exportLayout, [["export_pagora_dialog", "refused"]]],
      ["open, cancelled", openPdf, [["open_pdf_dialog", { status: "cancelled", name: null, path: null, pageCount: 0, error: "Open PDF was cancelled." }]]],
      ["open, laid out", openPdf, [["open_pdf_dialog", openDocument(6)], ["plan_pagora_json", planText(3)]]],
    ];
    for (const [what, run, steps] of cases) {
      const h = harness();
      await h.open(4);
      const button = {};
      h.focus.control = button;
      const flow = run(h.app);
      for (const [command, value] of steps) {
        assert.deepEqual(h.focus.givenBack, [], `${what}: not before ${command} ends`);
        if (value === "refused") await h.refuse(command, "failed");
        else await h.answer(command, value);
      }
      await flow;
      assert.deepEqual(h.focus.givenBack, [{ control: button, busy: false }], what);
    }
  });
});

describe("page count field", () => {
  it("a runaway count stops at 9999 pages", async () => {
    const h = harness();
    applyOptionChange(h.app, "pageCount", { checked: false, value: "1000000000" });
    assert.equal(h.app.state.layoutSettings.pageCount, 9999);
    assert.equal(h.app.state.pageSelection.selectedPages.length, 9999);
    assert.equal((h.pending("plan_pagora_json")[0].args.request as { pageCount: number }).pageCount, 9999);
  });

  it("keeps the thumbnails of the open document and requests the new first pages", async () => {
    const h = harness();
    await h.open(4);
    await h.answer("render_thumbnail", rendered(0));
    const store = h.app.state.thumbnailStore;
    applyOptionChange(h.app, "pageCount", { checked: false, value: "6" });
    assert.equal(h.app.state.thumbnailStore, store);
    assert.equal(store?.get(0)?.status, "ready");
    assert.equal(store?.get(5)?.status, "loading");
  });
});

/** The reader's box from 0 to 600 px, scrolled to its start, over cards of 600 px every 700 px. */
const readerColumn = (count: number): ReaderLayout => ({
  canvasTop: 0,
  canvasBottom: 600,
  scrollTop: 0,
  cards: { count, top: (i) => i * 700, bottom: (i) => i * 700 + 600 },
});

describe("reading pages", () => {
  const layout = readerColumn(4);

  it("a failed page is retried on navigation, not on scrolling", async () => {
    const h = harness(layout);
    await h.open(4);
    switchTab(h.app, "read");
    await h.refuse("render_reading_page", "pagora-reading-render-blocked: no renderer");
    assert.equal(h.app.state.readingPageErrors.get(0), "pagora-reading-render-blocked: no renderer");
    assert.equal(h.app.state.statusText, "阅读页加载失败：pagora-reading-render-blocked: no renderer");
    loadVisibleReadingPages(h.app);
    loadVisibleReadingPages(h.app);
    assert.deepEqual(h.pending("render_reading_page").map((c) => c.args.pageIndex), [1]);
    goToReadingPage(h.app, 0);
    assert.deepEqual(h.pending("render_reading_page").map((c) => c.args.pageIndex).sort(), [0, 1, 2]);
  });

  it("a page rendered for the previous document is not shown after an open", async () => {
    const h = harness(layout);
    await h.open(4);
    switchTab(h.app, "read");
    const flow = openPdf(h.app);
    await h.answer("open_pdf_dialog", openDocument(5));
    await h.answer("render_reading_page", rendered(0));
    assert.equal(h.app.state.readingPages.has(0), false);
    assert.ok(h.app.state.readingPagesLoading.has(0), "the new document's page 0 is loading");
    await h.answer("plan_pagora_json", planText(1));
    await flow;
  });

  it("a zoom step scrolls to the current page in the same task as its redraw", async () => {
    const h = harness(layout);
    await h.open(4);
    switchTab(h.app, "read");
    goToReadingPage(h.app, 2);
    const scrolled: number[] = [];
    h.app.view.scrollReaderTo = (offset) => scrolled.push(offset);
    runRibbonCommand(h.app, "reader-zoom-in");
    assert.equal(h.app.state.readingZoom, 1.25);
    assert.deepEqual(scrolled, [2 * 700 - 18]);
  });

  it("a cached page is not rendered again", async () => {
    const h = harness(layout);
    await h.open(4);
    void loadReadingPage(h.app, 2, { retryFailed: false });
    await h.answer("render_reading_page", rendered(2));
    assert.equal(h.app.state.statusText, "已加载第 3 页");
    void loadReadingPage(h.app, 2, { retryFailed: true });
    assert.equal(h.pending("render_reading_page").length, 0);
  });
});

describe("reading place", () => {
  const layout = readerColumn(30);
  const reading = async (page: number) => {
    const h = harness(layout);
    await h.open(28);
    switchTab(h.app, "read");
    goToReadingPage(h.app, page);
    h.tick();
    const scrolled: number[] = [];
    h.app.view.scrollReaderTo = (offset) => scrolled.push(offset);
    return { h, scrolled };
  };

  it("a page count edit keeps the current page, or scrolls to the new last page when it cuts it", async () => {
    // (typed count, current page afterwards, scroll offsets)
    const cases: [string, number, number[]][] = [["29", 20, []], ["21", 20, []], ["10", 9, [9 * 700 - 18]]];
    for (const [typed, page, offsets] of cases) {
      const { h, scrolled } = await reading(20);
      applyOptionChange(h.app, "pageCount", { checked: false, value: typed });
      h.tick();
      assert.equal(h.app.state.readingPageIndex, page, `count ${typed}`);
      assert.deepEqual(scrolled, offsets, `count ${typed}`);
    }
  });

  it("only the user's scrolls make the nearest page current; the page's own leave it", async () => {
    // The reader shows card 0 at its top, while page 5 is current.
    for (const [byUser, page] of [[false, 5], [true, 0]] as const) {
      const { h } = await reading(5);
      h.app.view.readerScrolledByUser = () => byUser;
      followReaderScroll(h.app);
      assert.equal(h.app.state.readingPageIndex, page, byUser ? "the user's scroll" : "the page's scroll");
    }
  });

  it("a new window size scrolls back to the current page, on the reading tab only", async () => {
    const { h, scrolled } = await reading(5);
    followWindowResize(h.app);
    assert.deepEqual(scrolled, [5 * 700 - 18]);
    switchTab(h.app, "layout");
    followWindowResize(h.app);
    assert.deepEqual(scrolled, [5 * 700 - 18]);
  });
});
