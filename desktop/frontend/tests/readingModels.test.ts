import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { boxesMeeting, boxNearestTop, type OrderedBoxes } from "../src/model/orderedBoxes.js";
import { clampReadingPage, prefetchPages, scrollTargetFor } from "../src/model/readingGeometry.js";
import { ReadingPageCache } from "../src/model/readingPageCache.js";
import { readZoomChoice, zoomIn, zoomListOptions, zoomOut } from "../src/model/readingZoom.js";

/** Cards of 100 px with 20 px gaps, the first at `offset`. */
const column = (count: number, offset = 0): OrderedBoxes => ({
  count,
  top: (i) => offset + i * 120,
  bottom: (i) => offset + i * 120 + 100,
});

describe("reading zoom", () => {
  it("steps by a quarter between 75% and 200%", () => {
    const up: number[] = [];
    for (let zoom = 1; up.length < 5; ) up.push((zoom = zoomIn(zoom)));
    assert.deepEqual(up, [1.25, 1.5, 1.75, 2, 2]);
    assert.equal(zoomOut(zoomOut(1)), 0.75);
  });

  it("the list shows a zoom it does not offer, as a number in its place", () => {
    assert.deepEqual(zoomListOptions(1.75).map((o) => [o.value, o.label]), [
      [0.75, "75%"], [1, "100%"], [1.25, "125%"], [1.5, "150%"], [1.75, "175%"], [2, "200%"],
    ]);
    assert.equal(zoomListOptions(1).length, 5);
  });

  it("reads a chosen value as a number", () => {
    assert.equal(readZoomChoice("1.25", 1), 1.25);
    assert.equal(readZoomChoice("", 1.5), 1.5);
    assert.equal(readZoomChoice("9", 1), 2);
  });
});

describe("reading geometry", () => {
  it("clamps pages to the document", () => {
    const cases: [number, number, number][] = [[-1, 20, 0], [0, 20, 0], [5.7, 20, 5], [99, 20, 19], [Number.NaN, 20, 0], [3, 0, 0]];
    for (const [page, count, want] of cases) assert.equal(clampReadingPage(page, count), want, `${page} of ${count}`);
  });

  it("prefetches the page before and the two after", () => {
    assert.deepEqual(prefetchPages(9, 20), [8, 9, 10, 11]);
    assert.deepEqual(prefetchPages(0, 20), [0, 1, 2]);
    assert.deepEqual(prefetchPages(19, 20), [18, 19]);
  });

  it("scrolls a card to 18 px below the canvas's top, never above 0", () => {
    assert.equal(scrollTargetFor(1000, 400, 100), 1282);
    assert.equal(scrollTargetFor(0, 105, 100), 0);
  });

  it("finds the boxes that meet a band", () => {
    assert.deepEqual(boxesMeeting(column(100), 250, 500), { first: 2, last: 4 });
    assert.deepEqual(boxesMeeting(column(100), 100, 100), { first: 0, last: 0 });
    assert.equal(boxesMeeting(column(100), 20000, 30000), null);
    assert.equal(boxesMeeting(column(3, 500), 0, 400), null);
    assert.equal(boxesMeeting(column(0), 0, 400), null);
  });

  it("finds the box whose top is nearest, the earlier on a tie", () => {
    assert.equal(boxNearestTop(column(100, -700), 24), 6);
    assert.equal(boxNearestTop(column(100), 60), 0);
    assert.equal(boxNearestTop(column(100), 1e9), 99);
    assert.equal(boxNearestTop(column(0), 0), null);
  });
});

describe("ReadingPageCache", () => {
  const page = (index: number, length: number) => ({
    pageIndex: index, widthPx: 1, heightPx: 1, mimeType: "image/png", byteLen: length, imageDataUrl: "d".repeat(length),
  });

  it("drops the least recently used pages beyond its total length, never the newest", () => {
    const cache = new ReadingPageCache({ maxPages: 10, maxTotalLength: 300 });
    assert.deepEqual(cache.set(0, page(0, 100)), []);
    assert.deepEqual(cache.set(1, page(1, 100)), []);
    assert.deepEqual(cache.set(2, page(2, 100)), []);
    cache.get(0);
    assert.deepEqual(cache.set(3, page(3, 150)), [1, 2]);
    assert.deepEqual(cache.set(4, page(4, 1000)), [0, 3]);
    assert.equal(cache.size, 1);
    assert.equal(cache.totalLength, 1000);
  });

  it("keeps at most its page count", () => {
    const cache = new ReadingPageCache({ maxPages: 2, maxTotalLength: 1e9 });
    cache.set(0, page(0, 1));
    cache.set(1, page(1, 1));
    assert.deepEqual(cache.set(2, page(2, 1)), [0]);
    assert.ok(cache.has(1) && cache.has(2));
  });
});
