import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { boxNearestTop } from "../src/model/orderedBoxes.js";
import { ReaderPlace, settledScrollTop, type ReaderEdge, type ReaderSurface } from "../src/model/readerPlace.js";
import { currentPageProbePx } from "../src/model/readingGeometry.js";

const gap = 26;
const placeholder = 595;
const image = 1408;
const boxTop = 100;
const viewHeight = 520;

/**
 * A reader column as the web view lays it out, with a scroll animation of its own: setting the offset
 * ends the animation, as the web view's does.
 */
class Column implements ReaderSurface {
  top = 0;
  sets = 0;
  interrupted = 0;
  animation: { to: number; framesLeft: number } | null = null;
  /** Where the box stands in the window; the window scrolls too in the one-column layout. */
  at = boxTop;
  private readonly drawn = {};

  constructor(readonly heights: number[]) {}

  box(): object {
    return this.drawn;
  }
  scrollTop(): number {
    return this.top;
  }
  setScrollTop(offset: number): number {
    this.sets += 1;
    if (this.animation) this.interrupted += 1;
    this.animation = null;
    this.top = this.clamp(offset);
    return this.top;
  }
  maxScrollTop(): number {
    return this.max();
  }
  boxTop(): number {
    return this.at;
  }
  cards() {
    return {
      count: this.heights.length,
      top: (i: number) => this.at + this.contentTop(i) - this.top,
      bottom: (i: number) => this.at + this.contentTop(i) + (this.heights[i] as number) - this.top,
    };
  }
  contentTop(index: number): number {
    let top = 0;
    for (let i = 0; i < index; i += 1) top += (this.heights[i] as number) + gap;
    return top;
  }
  max(): number {
    return Math.max(0, this.contentTop(this.heights.length - 1) + (this.heights.at(-1) as number) - viewHeight);
  }
  clamp(offset: number): number {
    return Math.min(this.max(), Math.max(0, Math.round(offset)));
  }
  /** The card at the probe line and where its top stands below the box's top. */
  probe(): { card: number; offset: number } {
    const card = boxNearestTop(this.cards(), this.at + currentPageProbePx) as number;
    return { card, offset: this.cards().top(card) - this.at };
  }
}

/** A reader on a column, with the web view's frames run by the test. */
function reader(heights: number[]) {
  const column = new Column(heights);
  const frameTasks: (() => void)[] = [];
  let eventTop = column.top;
  let settled = 0;
  const place = new ReaderPlace(column, (task) => frameTasks.push(task), () => (settled += 1));
  /** One frame: the animation steps, a scroll event goes out when the offset moved, then the frame tasks run. */
  const frame = (): boolean[] => {
    const animation = column.animation;
    if (animation) {
      column.top = column.clamp(column.top + (animation.to - column.top) / animation.framesLeft);
      animation.framesLeft -= 1;
      if (animation.framesLeft === 0) column.animation = null;
    }
    const events: boolean[] = [];
    if (column.top !== eventTop) {
      eventTop = column.top;
      events.push(place.scrolled());
    }
    frameTasks.splice(0).forEach((task) => task());
    return events;
  };
  const frames = (count: number) => {
    for (let i = 0; i < count; i += 1) frame();
  };
  /** An image arriving for a card: it takes the image's height (and the window may scroll meanwhile). */
  const arrive = (card: number, current: number, windowScroll = 0) =>
    place.resizeCard(card, current, () => {
      column.heights[card] = image;
      column.top = column.clamp(column.top);
      column.at -= windowScroll;
    });
  return { column, place, frame, frames, arrive, settledCount: () => settled };
}

describe("reader place", () => {
  it("a card above the view that grows before the scroll event leaves the page the user scrolled to in place", () => {
    const r = reader(Array(60).fill(placeholder));
    r.place.scrollTo(r.column.contentTop(39) - 18);
    r.frames(4);
    // The user scrolls page 44's card to 24 px below the top; before the event, page 43's image arrives.
    r.column.top = r.column.contentTop(43) - 24;
    r.arrive(42, 39);
    assert.equal(r.column.sets, 1, "nothing is set while the scroll's event is on its way");
    const events = r.frame();
    assert.deepEqual(events, [false], "the current page waits until the growth is made good");
    r.frames(4);
    assert.deepEqual(r.column.probe(), { card: 43, offset: 24 });
    assert.equal(r.settledCount(), 1);
  });

  it("no size change ends a scroll animation, and the scroll arrives where it would in a column that never changed", () => {
    // (key, edge, start offset, where the web view's animation ends); images arrive above, at and below
    // the probe line on the way. The web view's animation to an edge may stop short of it.
    type Offset = (c: Column) => number;
    const cases: [string, ReaderEdge | null, Offset, Offset][] = [
      ["End", "end", () => 0, (c) => c.max()],
      ["End, stopping short", "end", () => 0, (c) => c.max() - 400],
      ["Home", "start", (c) => c.max(), () => 0],
      ["Home, stopping short", "start", (c) => c.max(), () => 27],
      ["Page Down", null, (c) => c.contentTop(30), (c) => c.contentTop(30) + viewHeight],
      ["Page Up", null, (c) => c.contentTop(30), (c) => c.contentTop(30) - viewHeight],
    ];
    for (const [key, edge, from, to] of cases) {
      const r = reader(Array(40).fill(placeholder));
      r.place.scrollTo(from(r.column));
      r.frames(4);
      const twin = new Column([...r.column.heights]);
      twin.top = twin.clamp(to(twin));
      const expected = twin.probe();

      r.place.userInput(edge);
      r.column.animation = { to: to(r.column), framesLeft: 4 };
      for (let step = 0; step < 4; step += 1) {
        r.frame();
        const { card } = r.column.probe();
        for (const near of [card - 2, card - 1, card, card + 1]) {
          if (near >= 0 && near < 40 && r.column.heights[near] === placeholder) r.arrive(near, card);
        }
      }
      assert.equal(r.column.interrupted, 0, key);
      r.frames(5);
      if (edge === "end") assert.equal(r.column.top, r.column.max(), key);
      else if (edge === "start") assert.equal(r.column.top, 0, key);
      else assert.deepEqual(r.column.probe(), expected, key);
      assert.equal(r.settledCount(), 1, key);
    }
  });

  it("Home or End that scrolled another box leaves the reader where it is", () => {
    const r = reader(Array(40).fill(placeholder));
    r.place.scrollTo(r.column.contentTop(10) - 18);
    r.frames(4);
    const sets = r.column.sets;
    for (const edge of ["start", "end"] as const) {
      r.place.userInput(edge);
      r.frames(5);
    }
    assert.equal(r.column.sets, sets);
    assert.equal(r.settledCount(), 0);
  });

  it("a jump away from the edge before the reader settles after Home or End stays where it went", () => {
    // (key, edge, start offset, where the web view's animation ends, frames it runs, card jumped to); the
    // jump is set as a scroll-bar drag sets it, after the animation ended or during it.
    type Offset = (c: Column) => number;
    const cases: [string, ReaderEdge, Offset, Offset, number, number][] = [
      ["Home, then a jump", "start", (c) => c.max(), () => 0, 4, 43],
      ["Home, a jump during its scroll", "start", (c) => c.max(), () => 0, 2, 43],
      ["End, then a jump", "end", () => 0, (c) => c.max(), 4, 10],
      ["End, a jump during its scroll", "end", () => 0, (c) => c.max(), 2, 10],
    ];
    for (const [what, edge, from, to, framesRun, card] of cases) {
      const r = reader(Array(60).fill(placeholder));
      r.place.scrollTo(from(r.column));
      r.frames(4);
      r.place.userInput(edge);
      r.column.animation = { to: to(r.column), framesLeft: 4 };
      r.frames(framesRun + 1);
      r.column.setScrollTop(r.column.contentTop(card) - 24);
      r.frames(5);
      assert.deepEqual(r.column.probe(), { card, offset: 24 }, what);
    }
  });

  it("at rest a change is held at once against the card the user looks at", () => {
    // (what placed the reader, changed card, the card held in place, how far the window scrolls meanwhile)
    const cases: [string, number, number, number][] = [
      ["the user", 9, 10, 0],
      ["the user", 10, 10, 0],
      ["the user", 11, 10, 0],
      ["the user", 9, 10, 252],
      // At the end of the column the current page (the last) stands lower than the probe line.
      ["the page", 38, 39, 0],
    ];
    for (const [by, changed, held, windowScroll] of cases) {
      const what = `${by}, card ${changed}, window ${windowScroll}`;
      const r = reader(Array(40).fill(placeholder));
      if (by === "the page") r.place.scrollTo(r.column.max());
      else {
        r.column.top = r.column.contentTop(10) - 24;
        r.frames(5);
      }
      const before = r.column.cards().top(held) - r.column.at;
      const sets = r.column.sets;
      r.arrive(changed, by === "the page" ? 39 : 10, windowScroll);
      assert.equal(r.column.cards().top(held) - r.column.at, before, what);
      assert.equal(r.column.sets - sets, changed < held ? 1 : 0, what);
      r.frames(5);
      assert.equal(r.column.sets - sets, changed < held ? 1 : 0, `${what}: nothing follows`);
    }
  });

  it("navigation voids the changes recorded during a scroll", () => {
    const r = reader(Array(40).fill(placeholder));
    r.place.userInput();
    r.column.top = r.column.contentTop(10);
    r.arrive(5, 0);
    r.place.scrollTo(r.column.contentTop(20) - 18);
    r.frames(5);
    assert.deepEqual(r.column.probe(), { card: 20, offset: 18 });
    assert.equal(r.settledCount(), 0);
  });
});

describe("settled scroll offset", () => {
  const column = (heights: number[], top: number) => {
    const c = new Column(heights);
    c.top = top;
    return c.cards();
  };

  it("adds what the cards before the would-be probe card grew by", () => {
    // Cards of 100 px and 26 px gaps; at offset 500 card 4's top (504) lies nearest the probe line (524).
    const heights = Array(10).fill(100);
    const cases: [string, Map<number, number>, number][] = [
      ["nothing changed", new Map(), 500],
      ["a card above grew", new Map([[1, 300]]), 800],
      ["cards above grew and shrank", new Map([[0, 300], [2, -50]]), 750],
      ["only the probe card and one below grew", new Map([[4, 200], [6, 400]]), 500],
    ];
    for (const [what, changes, expected] of cases) {
      const grown = heights.map((h, i) => h + (changes.get(i) ?? 0));
      assert.equal(settledScrollTop(500, boxTop, column(grown, 500), changes), expected, what);
    }
  });
});
