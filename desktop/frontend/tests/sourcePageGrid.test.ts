import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { buildSourcePageGrid } from "../src/model/sourcePageGrid.js";
import type { ThumbnailView } from "../src/model/thumbnailView.js";

describe("buildSourcePageGrid", () => {
  const thumbnails = new Map<number, ThumbnailView>([
    [0, { status: "ready", imageDataUrl: "data:image/png;base64,AA" }],
    [1, { status: "loading" }],
    [2, { status: "error", error: "pagora-thumbnail-render-blocked: x" }],
  ]);

  it("is empty for no pages", () => {
    assert.deepEqual(buildSourcePageGrid({ pageCount: 0, selectedPages: [0], activePage: 0, focusedPage: 0, thumbnails }), {
      kind: "empty", pageCount: 0, focusedPageIndex: null, cells: [],
    });
  });

  it("gives each cell its selection, marks and thumbnail", () => {
    const grid = buildSourcePageGrid({ pageCount: 4, selectedPages: [1, 3, 9], activePage: null, focusedPage: 3, thumbnails });
    assert.deepEqual(
      grid.cells.map((c) => [c.pageNumber, c.selected, c.focused, c.thumbnailStatus, c.imageDataUrl, c.error]),
      [
        [1, false, false, "ready", "data:image/png;base64,AA", null],
        [2, true, false, "loading", null, null],
        [3, false, false, "error", null, "pagora-thumbnail-render-blocked: x"],
        [4, true, true, "missing", null, null],
      ],
    );
  });

  it("focuses the given page, else the active page, else page 0", () => {
    const focus = (focusedPage: number | null, activePage: number | null) =>
      buildSourcePageGrid({ pageCount: 5, selectedPages: null, activePage, focusedPage, thumbnails }).focusedPageIndex;
    assert.equal(focus(2, 4), 2);
    assert.equal(focus(7, 4), 4);
    assert.equal(focus(null, null), 0);
  });
});
