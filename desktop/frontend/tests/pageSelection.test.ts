import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  normalizePageSelection,
  reducePageSelection,
  selectAllPages,
  selectedPagesText,
  type PageSelection,
  type PageSelectionAction,
} from "../src/model/pageSelection.js";

const sel = (selectedPages: number[], lastSelectedPage: number | null): PageSelection => ({ selectedPages, lastSelectedPage });

describe("reducePageSelection", () => {
  const cases: { name: string; from: PageSelection; action: PageSelectionAction; count: number; want: PageSelection }[] = [
    { name: "single replaces the selection", from: selectAllPages(8), action: { type: "single", pageIndex: 2 }, count: 8, want: sel([2], 2) },
    { name: "toggle adds an absent page", from: sel([1], 1), action: { type: "toggle", pageIndex: 5 }, count: 12, want: sel([1, 5], 5) },
    { name: "toggle removes a present page and anchors on it", from: sel([1, 5], 5), action: { type: "toggle", pageIndex: 1 }, count: 12, want: sel([5], 1) },
    { name: "range adds from the anchor upward", from: sel([1, 5], 5), action: { type: "range", pageIndex: 3 }, count: 12, want: sel([1, 3, 4, 5], 5) },
    { name: "range without an anchor selects the page", from: sel([], null), action: { type: "range", pageIndex: 3 }, count: 12, want: sel([3], 3) },
    { name: "range never removes", from: sel([0, 9], 9), action: { type: "range", pageIndex: 7 }, count: 12, want: sel([0, 7, 8, 9], 9) },
    { name: "selectAll", from: sel([3], 3), action: { type: "selectAll" }, count: 4, want: sel([0, 1, 2, 3], 3) },
    { name: "selectAll of no pages", from: sel([3], 3), action: { type: "selectAll" }, count: 0, want: sel([], null) },
    { name: "invalid page gives the normalized selection", from: sel([7, 2, 2, 30], 30), action: { type: "single", pageIndex: 1.5 }, count: 8, want: sel([2, 7], 7) },
    { name: "negative page gives the normalized selection", from: sel([1], 1), action: { type: "toggle", pageIndex: -1 }, count: 8, want: sel([1], 1) },
    { name: "page at the count is invalid", from: sel([1], 1), action: { type: "range", pageIndex: 8 }, count: 8, want: sel([1], 1) },
    { name: "fractional count is rounded down", from: sel([], null), action: { type: "selectAll" }, count: 3.9, want: sel([0, 1, 2], 2) },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const before = structuredClone(c.from);
      assert.deepEqual(reducePageSelection(c.from, c.action, c.count), c.want);
      assert.deepEqual(c.from, before, "input is left unchanged");
    });
  }

  it("extends successive Shift-clicks from the same anchor", () => {
    let s = selectAllPages(12);
    const steps: [PageSelectionAction, number[]][] = [
      [{ type: "single", pageIndex: 1 }, [1]],
      [{ type: "toggle", pageIndex: 5 }, [1, 5]],
      [{ type: "range", pageIndex: 3 }, [1, 3, 4, 5]],
      [{ type: "range", pageIndex: 8 }, [1, 3, 4, 5, 6, 7, 8]],
    ];
    for (const [action, pages] of steps) {
      s = reducePageSelection(s, action, 12);
      assert.deepEqual(s.selectedPages, pages);
    }
    assert.equal(s.lastSelectedPage, 5);
  });
});

describe("normalizePageSelection", () => {
  it("keeps a valid anchor even when it is not selected", () => {
    assert.deepEqual(normalizePageSelection(sel([4], 1), 8), sel([4], 1));
  });
  it("moves an invalid anchor to the largest kept page, or null", () => {
    assert.deepEqual(normalizePageSelection(sel([6, 2, 9], 9), 8), sel([2, 6], 6));
    assert.deepEqual(normalizePageSelection(sel([9], 9), 8), sel([], null));
  });
});

describe("selectedPagesText", () => {
  it("writes one-based numbers without ranges or spaces", () => {
    assert.equal(selectedPagesText(sel([4, 0, 1], 4)), "1,2,5");
    assert.equal(selectedPagesText(sel([], null)), "");
  });
});
