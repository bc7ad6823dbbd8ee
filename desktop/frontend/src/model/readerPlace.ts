// Keeps the reader's place while its cards change size. The web view has no scroll anchoring, and
// setting the offset ends a scroll animation of its own (End, Page Down, the wheel), so a size change
// while the user's scroll is in motion is only recorded and made good once the reader is still.
import { boxNearestTop, type OrderedBoxes } from "./orderedBoxes.js";
import { currentPageProbePx } from "./readingGeometry.js";

/** The reader's scrolling box as drawn. */
export interface ReaderSurface {
  /** The drawn box, compared by identity (a redraw may make a new one); null when it is not drawn. */
  box(): object | null;
  scrollTop(): number;
  /** Scrolls at once and returns the offset the box took (it clamps what it cannot reach). */
  setScrollTop(offset: number): number;
  /** The largest offset the box takes. */
  maxScrollTop(): number;
  /** The box's top in the same coordinates as the cards. */
  boxTop(): number;
  /** The cards as laid out now, one per page. */
  cards(): OrderedBoxes;
}

/** Frames the reader must stand still before a scroll counts as ended. */
export const stillFramesToSettle = 3;

/** Where a scroll to an edge of the column goes (Home, End): there whatever changed size meanwhile. */
export type ReaderEdge = "start" | "end";

/** Height changes by card index, as recorded while a scroll was in motion. */
export type SizeChanges = ReadonlyMap<number, number>;

/**
 * Where the reader must scroll to once a scroll has ended: the card that would stand at the probe
 * line had no card changed size stands where it would, and so does every card after it.
 */
export function settledScrollTop(scrollTop: number, boxTop: number, cards: OrderedBoxes, changes: SizeChanges): number {
  const indices = [...changes.keys()].sort((a, b) => a - b);
  const sums: number[] = [];
  let sum = 0;
  for (const index of indices) sums.push((sum += changes.get(index) ?? 0));
  // What the cards before `index` grew by, together.
  const grownBefore = (index: number): number => {
    let low = 0;
    let high = indices.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if ((indices[middle] as number) < index) low = middle + 1;
      else high = middle;
    }
    return low === 0 ? 0 : (sums[low - 1] as number);
  };
  const unchanged: OrderedBoxes = {
    count: cards.count,
    top: (index) => cards.top(index) - grownBefore(index),
    bottom: (index) => cards.bottom(index) - grownBefore(index),
  };
  const anchor = boxNearestTop(unchanged, boxTop + currentPageProbePx);
  return anchor === null ? scrollTop : scrollTop + grownBefore(anchor);
}

/**
 * The reader's offset as the page knows it, and whether a scroll of the user's is in motion. A card
 * that changes size is held against the card the user looks at, measured when it changes: the current
 * page while the reader is at rest (it follows every scroll), else the card at the probe line.
 */
export class ReaderPlace {
  /** The offset of the last scroll event or of the page's own last scroll, and whether a user's scroll came since. */
  private known: { box: object; top: number; userScrolled: boolean } | null = null;
  /** A scroll of the user's left the current page as it was, for size changes still to be made good. */
  private trackingWaits = false;
  private moving = false;
  private frameAsked = false;
  private lastFrameTop = 0;
  private stillFrames = 0;
  private readonly changes = new Map<number, number>();
  /**
   * The edge the user's latest input scrolls to, if it does, the offset it started at and the last
   * offset seen on the way; dropped once the reader moves away from the edge.
   */
  private edge: { to: ReaderEdge; from: number; seen: number } | null = null;

  constructor(
    private readonly surface: ReaderSurface,
    private readonly requestFrame: (task: () => void) => void,
    /** Runs when a scroll of the user's has ended and the page has put the reader where it belongs. */
    private readonly settled: () => void,
  ) {}

  /** A key press, a wheel turn or a press on the reader: a scroll of the user's may start, perhaps to an edge. */
  userInput(edge: ReaderEdge | null = null): void {
    if (!this.surface.box()) return;
    const top = this.surface.scrollTop();
    this.edge = edge ? { to: edge, from: top, seen: top } : null;
    this.startMotion();
  }

  /**
   * One scroll event of the reader; true when the scroll was the user's rather than the page's own and
   * the cards stand where the user put them (else the current page follows once they do).
   */
  scrolled(): boolean {
    const box = this.surface.box();
    const top = this.surface.scrollTop();
    const last = this.known;
    const own = box !== null && last?.box === box && !last.userScrolled && last.top === top;
    this.known = box ? { box, top, userScrolled: false } : null;
    if (own || !box) return false;
    this.startMotion();
    if (this.changes.size === 0) return true;
    this.trackingWaits = true;
    return false;
  }

  /** The page places the reader (navigation, a new size, a new zoom): recorded changes are void. */
  scrollTo(offset: number): void {
    if (!this.surface.box()) return;
    this.changes.clear();
    this.edge = null;
    this.moving = false;
    this.trackingWaits = false;
    this.setScroll(offset);
  }

  /** Runs `change`, which redraws one card, and keeps the card the user looks at where it stands. */
  resizeCard(pageIndex: number, currentPage: number, change: () => void): void {
    if (!this.surface.box() || !this.userMoving()) {
      this.hold(currentPage, change);
      return;
    }
    const heightOf = (): number | null => {
      const cards = this.surface.cards();
      return pageIndex < cards.count ? cards.bottom(pageIndex) - cards.top(pageIndex) : null;
    };
    const before = heightOf();
    this.apply(change);
    const after = heightOf();
    if (before !== null && after !== null && after !== before) {
      this.changes.set(pageIndex, (this.changes.get(pageIndex) ?? 0) + after - before);
    }
  }

  /**
   * Runs `change`, which redraws the whole page, and keeps the card the user looks at where it stands.
   * A redraw that moves it (an emptied cache) is made good at once: single changes are not known then.
   */
  redraw(currentPage: number, change: () => void): void {
    const moved = this.hold(currentPage, change);
    if (moved) this.changes.clear();
  }

  private hold(currentPage: number, change: () => void): boolean {
    const box = this.surface.box();
    if (!box) {
      this.apply(change);
      return false;
    }
    const anchor = this.anchor(currentPage);
    const topOf = (): number | null => {
      const cards = this.surface.cards();
      // From the box's top: the window scrolls too where the reader stands below other panels.
      return this.surface.box() === box && anchor < cards.count ? cards.top(anchor) - this.surface.boxTop() : null;
    };
    const before = topOf();
    this.apply(change);
    const after = topOf();
    if (before === null || after === null || after === before) return false;
    this.setScroll(this.surface.scrollTop() + after - before);
    return true;
  }

  /** Runs a redraw; a box that clamps its offset to shorter content moves on its own, not by the user. */
  private apply(change: () => void): void {
    const box = this.surface.box();
    const before = this.surface.scrollTop();
    change();
    const after = this.surface.scrollTop();
    if (after !== before) this.movedByPage(after);
    const last = this.known;
    if (box && last?.box === box && last.top === before && this.surface.box() === box) {
      this.known = { ...last, top: after };
    }
  }

  /** The card the user looks at. */
  private anchor(currentPage: number): number {
    if (!this.userMoving()) return currentPage;
    return boxNearestTop(this.surface.cards(), this.surface.boxTop() + currentPageProbePx) ?? currentPage;
  }

  /** A scroll of the user's is in motion, or has moved the reader without its event yet (its end is then watched for). */
  private userMoving(): boolean {
    if (this.moving) return true;
    const box = this.surface.box();
    const last = this.known;
    const unseen = box !== null && (last?.box === box ? last.top : 0) !== this.surface.scrollTop();
    if (unseen) this.startMotion();
    return unseen;
  }

  private startMotion(): void {
    this.moving = true;
    this.stillFrames = 0;
    this.lastFrameTop = this.surface.scrollTop();
    this.watchFrames();
  }

  private watchFrames(): void {
    if (this.frameAsked) return;
    this.frameAsked = true;
    this.requestFrame(() => {
      this.frameAsked = false;
      this.frame();
    });
  }

  private frame(): void {
    if (!this.moving) return;
    if (!this.surface.box()) {
      this.moving = false;
      this.trackingWaits = false;
      this.changes.clear();
      this.edge = null;
      return;
    }
    const top = this.surface.scrollTop();
    this.followEdge(top);
    if (top === this.lastFrameTop) this.stillFrames += 1;
    else {
      this.lastFrameTop = top;
      this.stillFrames = 0;
    }
    if (this.stillFrames < stillFramesToSettle) {
      this.watchFrames();
      return;
    }
    this.moving = false;
    // The web view's own scroll to an edge can stop short of it when the column changes meanwhile;
    // a key that scrolled another box leaves the reader where it is.
    const edge = this.edge;
    let target = top;
    if (edge?.to === "start" && top < edge.from) target = 0;
    else if (edge?.to === "end" && top > edge.from) target = this.surface.maxScrollTop();
    else if (this.changes.size > 0) target = settledScrollTop(top, this.surface.boxTop(), this.surface.cards(), this.changes);
    this.changes.clear();
    this.edge = null;
    const moved = Math.round(target) !== top;
    if (moved) this.setScroll(target);
    if (!moved && !this.trackingWaits) return;
    this.trackingWaits = false;
    this.settled();
  }

  /** A move away from the edge (a jump the script or a scroll-bar drag made) ends the scroll to it. */
  private followEdge(top: number): void {
    const edge = this.edge;
    if (!edge) return;
    const away = edge.to === "start" ? top > edge.seen : top < edge.seen;
    this.edge = away ? null : { ...edge, seen: top };
  }

  /** The page's own move (a hold, a clamp) says nothing of where the user's scroll heads. */
  private movedByPage(top: number): void {
    if (this.edge) this.edge = { ...this.edge, seen: top };
  }

  private setScroll(offset: number): void {
    const box = this.surface.box();
    if (!box) return;
    // A new box starts at 0; a scroll of the user's whose event is still to come stays the user's.
    const last = this.known?.box === box ? this.known : { top: 0, userScrolled: false };
    const userScrolled = last.userScrolled || this.surface.scrollTop() !== last.top;
    // Whole pixels, rounded, so that the fractions the box drops do not add up over many holds.
    const top = this.surface.setScrollTop(Math.round(offset));
    this.known = { box, top, userScrolled };
    this.movedByPage(top);
  }
}
