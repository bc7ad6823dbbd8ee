import assert from "node:assert/strict";
import { describe, it } from "node:test";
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
