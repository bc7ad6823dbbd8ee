import type { OrderedBoxes } from "../model/orderedBoxes.js";
import type { ReaderEdge } from "../model/readerPlace.js";
import { createInitialState, type AppState } from "./appState.js";
import { loadVisibleReadingPages } from "./readingView.js";

/** Calls one back-end command; resolves with its JSON result, rejects with its error text. */
export type InvokeCommand = (name: string, args?: Record<string, unknown>) => Promise<unknown>;

/** The reader as drawn: the canvas's box and its cards, one per page, indexed by page. */
export interface ReaderLayout {
  canvasTop: number;
  canvasBottom: number;
  scrollTop: number;
  cards: OrderedBoxes;
}

/** What the flows need of the drawn page. */
export interface PageView {
  /** Rebuilds the page from the state. */
  redraw(): void;
  updateStatusLine(): void;
  /** Redraws one reader card in place; nothing when it is not drawn. */
  rerenderReaderPageCard(pageIndex: number): void;
  /** Marks the current reading page in place. */
  markActiveReadingPage(): void;
  readerLayout(): ReaderLayout | null;
  /** Scrolls the reader, and the window as far as needed to show the reader. */
  scrollReaderTo(offset: number): void;
  /**
   * Whether the reader's last scroll came from the user rather than from the page, and its cards stand
   * where the user put them (not while size changes during the scroll are still to be made good; the
   * view reports when they are); asked once per scroll event.
   */
  readerScrolledByUser(): boolean;
  /** A key press, wheel turn or press of the user's that may scroll the reader, to one of its edges for Home and End. */
  readerInput(edge?: ReaderEdge | null): void;
  /** Scrolls the source grid, the sheet grid and the reader back to their start. */
  resetScrollPositions(): void;
  /** First and last page index of the source cells that meet the window's viewport. */
  visibleSourceCells(): { first: number; last: number } | null;
  /** The control that has the focus, for `refocus`; null when none has it. */
  focusedControl(): object | null;
  /** Gives a control the focus again, when it is still on the page and enabled and the focus went nowhere else. */
  refocus(control: object): void;
}

/** The running front end: its state, the command bridge and the drawn page. */
export class App {
  readonly state: AppState = createInitialState();
  /** Raised by every plan request; an answer counts only while its number is the latest. */
  latestPlanRequest = 0;
  /** Raised whenever the reading caches are emptied; renders of an older generation are ignored. */
  readingGeneration = 0;
  private redrawScheduled = false;
  private visibleLoadScheduled = false;

  constructor(
    readonly invoke: InvokeCommand,
    readonly view: PageView,
    readonly nextTick: (task: () => void) => void = (task) => setTimeout(task, 0),
  ) {}

  /** Full redraw now; on the reading tab the visible reading pages load on the next tick. */
  redraw(): void {
    this.view.redraw();
    if (this.state.activeTab === "read" && !this.visibleLoadScheduled) {
      this.visibleLoadScheduled = true;
      this.nextTick(() => {
        this.visibleLoadScheduled = false;
        loadVisibleReadingPages(this);
      });
    }
  }

  /** One full redraw on the next tick, however often it is asked for meanwhile. */
  scheduleRedraw(): void {
    if (this.redrawScheduled) return;
    this.redrawScheduled = true;
    this.nextTick(() => {
      this.redrawScheduled = false;
      this.redraw();
    });
  }
}
