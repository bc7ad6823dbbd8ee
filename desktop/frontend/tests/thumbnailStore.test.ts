import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { App, type PageView } from "../src/app/app.js";
import {
  requestInitialThumbnails,
  requestThumbnailsAfterResize,
  requestVisibleThumbnails,
  resetThumbnailStore,
  resizeSettleMs,
} from "../src/app/thumbnails.js";
import type { DesktopRenderedPage } from "../src/model/backendRecords.js";
import { ThumbnailStore } from "../src/model/thumbnailStore.js";

/** A render function whose calls wait until the test settles them. */
function controlledRenders() {
  const pending: { page: number; resolve: (p: DesktopRenderedPage) => void; reject: (e: unknown) => void }[] = [];
  const render = (page: number) =>
    new Promise<DesktopRenderedPage>((resolve, reject) => pending.push({ page, resolve, reject }));
  const page = (index: number): DesktopRenderedPage => ({
    pageIndex: index, widthPx: 10, heightPx: 14, mimeType: "image/png", byteLen: 3, imageDataUrl: `data:image/png;base64,${index}`,
  });
  const settle = async (index: number, outcome: "ok" | "fail" = "ok") => {
    const at = pending.findIndex((p) => p.page === index);
    assert.ok(at >= 0, `render of page ${index} is in flight`);
    const [call] = pending.splice(at, 1);
    if (outcome === "ok") call.resolve(page(index));
    else call.reject(new Error(`pagora-thumbnail-render-blocked: page ${index}`));
    await new Promise((r) => setTimeout(r, 0));
  };
  return { pending, render, settle };
}

describe("ThumbnailStore", () => {
  it("refuses page indices that are not whole numbers of at least 0", () => {
    const store = new ThumbnailStore({ renderThumbnail: controlledRenders().render });
    for (const bad of [-1, 1.5, Number.NaN, Number.POSITIVE_INFINITY]) {
      assert.throws(() => store.request(bad), { message: "thumbnail-store-invalid-page-index" }, String(bad));
    }
    assert.equal(store.snapshot().length, 0);
  });

  it("starts one render for a page requested twice", () => {
    const r = controlledRenders();
    const store = new ThumbnailStore({ renderThumbnail: r.render });
    const first = store.request(3);
    assert.equal(store.request(3), first);
    assert.deepEqual(r.pending.map((p) => p.page), [3]);
  });

  it("runs at most two renders, in request order", async () => {
    const r = controlledRenders();
    const store = new ThumbnailStore({ renderThumbnail: r.render });
    for (const page of [0, 1, 2, 3]) store.request(page);
    assert.deepEqual(r.pending.map((p) => p.page), [0, 1]);
    await r.settle(1);
    assert.deepEqual(r.pending.map((p) => p.page), [0, 2]);
    await r.settle(0, "fail");
    assert.deepEqual(r.pending.map((p) => p.page), [2, 3]);
    assert.equal(store.get(1)?.status, "ready");
    assert.deepEqual(store.get(0), { pageIndex: 0, status: "error", requestId: 1, error: "pagora-thumbnail-render-blocked: page 0" });
  });

  it("requests a failed page anew with a new request id", async () => {
    const r = controlledRenders();
    const store = new ThumbnailStore({ renderThumbnail: r.render });
    store.request(0);
    await r.settle(0, "fail");
    const again = store.request(0);
    assert.equal(again.status, "loading");
    assert.equal(again.requestId, 2);
  });

  it("evicts the least recently used ready entries beyond the limit", async () => {
    const r = controlledRenders();
    const store = new ThumbnailStore({ renderThumbnail: r.render, maxConcurrent: 1, maxEntries: 3 });
    for (const page of [0, 1, 2]) {
      store.request(page);
      await r.settle(page);
    }
    store.get(0); // page 1 is now the least recently used
    store.request(3);
    await r.settle(3);
    assert.deepEqual(store.snapshot().map((e) => e.pageIndex), [0, 2, 3]);
  });

  it("never evicts loading or failed entries; a new ready one goes at once when they fill the store", async () => {
    const r = controlledRenders();
    const store = new ThumbnailStore({ renderThumbnail: r.render, maxConcurrent: 3, maxEntries: 2 });
    store.request(0);
    store.request(1);
    store.request(2);
    await r.settle(0, "fail");
    await r.settle(1);
    assert.deepEqual(store.snapshot().map((e) => [e.pageIndex, e.status]), [[0, "error"], [2, "loading"]]);
  });

  it("ignores results that arrive after a clear, without lowering the new count", async () => {
    const r = controlledRenders();
    const store = new ThumbnailStore({ renderThumbnail: r.render });
    store.request(0);
    store.request(1);
    store.clear();
    store.request(5);
    assert.equal(store.inFlight, 1);
    await r.settle(0);
    await r.settle(1, "fail");
    assert.equal(store.inFlight, 1);
    assert.deepEqual(store.snapshot().map((e) => [e.pageIndex, e.status]), [[5, "loading"]]);
    await r.settle(5);
    assert.equal(store.get(5)?.status, "ready");
    assert.equal(store.inFlight, 0);
  });

  it("takes at least one of each limit", () => {
    const store = new ThumbnailStore({ renderThumbnail: controlledRenders().render, maxConcurrent: 0.5, maxEntries: -3 });
    assert.equal(store.maxConcurrent, 1);
    assert.equal(store.maxEntries, 1);
  });
});

/** The front end's store of an open document, after its first pages were requested, on a grid the test scrolls. */
function openGrid(pageCount: number) {
  const r = controlledRenders();
  let visible: { first: number; last: number } | null = null;
  const view = { redraw() {}, visibleSourceCells: () => visible } as unknown as PageView;
  const invoke = (_name: string, args: Record<string, unknown> = {}) => r.render(args.pageIndex as number);
  const app = new App(invoke, view, () => {});
  app.state.documentState = { status: "open", name: "a.pdf", path: "/tmp/a.pdf", pageCount, error: null };
  app.state.layoutSettings = { ...app.state.layoutSettings, pageCount };
  resetThumbnailStore(app);
  requestInitialThumbnails(app);
  const store = app.state.thumbnailStore as ThumbnailStore;
  /** Cells `first` to `last` meet the viewport. */
  const scrollTo = (first: number, last = Math.min(pageCount - 1, first + 23)) => {
    visible = { first, last };
    requestVisibleThumbnails(app);
  };
  /** A window resize after which cells `first` to `last` meet the viewport. */
  const resize = (first: number, last: number) => {
    visible = { first, last };
    requestThumbnailsAfterResize(app);
  };
  const pagesWith = (status: string) => store.snapshot().filter((e) => e.status === status).map((e) => e.pageIndex);
  /** Settles every render, the ones it starts included, and returns the pages in the order they rendered. */
  const renderAll = async (outcome: "ok" | "fail" = "ok") => {
    const order: number[] = [];
    while (r.pending.length > 0) {
      order.push(r.pending[0].page);
      await r.settle(r.pending[0].page, outcome);
    }
    return order;
  };
  return { r, store, scrollTo, resize, pagesWith, renderAll };
}

const pages = (first: number, last: number) => Array.from({ length: last - first + 1 }, (_, i) => first + i);

describe("ThumbnailStore behind the source grid", () => {
  /** A drag from the top to the bottom of 352 pages, 6 cells per event, while renders end now and then. */
  async function dragToBottom() {
    const grid = openGrid(352);
    for (let first = 0; first <= 328; first += 6) {
      grid.scrollTo(Math.min(first, 328));
      if (first % 60 === 0) await grid.r.settle(grid.r.pending[0].page);
    }
    grid.scrollTo(328);
    return grid;
  }

  it("a long scroll leaves only the pages around the final view queued; pages passed are requested again", async () => {
    const grid = await dragToBottom();
    const inFlight = grid.r.pending.map((p) => p.page);
    assert.equal(inFlight.length, 2);
    assert.ok(inFlight.every((page) => page < 316), `renders of pages passed: ${inFlight}`);
    assert.deepEqual(grid.pagesWith("loading").filter((page) => !inFlight.includes(page)), pages(316, 351));

    // The renders in flight end and are kept; the dropped first pages are rendered again later.
    await grid.renderAll();
    for (const page of inFlight) assert.equal(grid.store.get(page)?.status, "ready", `page ${page}`);
    grid.scrollTo(0);
    assert.ok(grid.pagesWith("loading").includes(30));
  });

  it("the pages in view render next, before their margin", async () => {
    const grid = await dragToBottom();
    const order = await grid.renderAll();
    assert.deepEqual(order.slice(2), [...pages(328, 351), ...pages(316, 327)]);
  });

  it("with the store idle, the first renders go to the pages in view, the margin after them", async () => {
    const grid = openGrid(200);
    await grid.renderAll();
    grid.scrollTo(50, 59);
    const order = await grid.renderAll();
    assert.deepEqual(order.slice(0, 10), pages(50, 59));
    assert.deepEqual(order.slice(10).sort((a, b) => a - b), [48, 49, ...pages(60, 71)]);
  });

  it("a resize that brings cells into view requests them once the size has held, not before", (t) => {
    t.mock.timers.enable({ apis: ["setTimeout"] });
    const grid = openGrid(352);
    grid.scrollTo(150);
    const waiting = () => grid.pagesWith("loading").filter((page) => page >= 138);
    assert.deepEqual(waiting(), pages(138, 185));
    grid.resize(150, 200);
    t.mock.timers.tick(resizeSettleMs - 1);
    grid.resize(150, 212); // the size still changes: the wait starts again
    t.mock.timers.tick(resizeSettleMs - 1);
    assert.deepEqual(waiting(), pages(138, 185));
    t.mock.timers.tick(1);
    assert.deepEqual(waiting(), pages(138, 224));
  });

  it("a thumbnail of a page in view stays when failed pages fill the store", async () => {
    const grid = openGrid(400);
    for (let first = 0; first <= 144; first += 24) {
      grid.scrollTo(first);
      await grid.renderAll("fail");
    }
    assert.ok(grid.pagesWith("error").length > grid.store.maxEntries);
    grid.scrollTo(200);
    await grid.renderAll();
    // Out of view, the margin's thumbnails still go at once.
    assert.deepEqual(grid.pagesWith("ready"), pages(200, 223));
  });
});
