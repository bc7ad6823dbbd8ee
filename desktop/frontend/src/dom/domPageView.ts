import { isDocumentOpen, type AppState } from "../app/appState.js";
import type { PageView, ReaderLayout } from "../app/app.js";
import { boxesMeeting, type OrderedBoxes } from "../model/orderedBoxes.js";
import { renderAppMarkup } from "../view/appView.js";
import { ImageSources, listAttribute, readerCardList, sourceCellList } from "../view/imageSources.js";
import { readerCardItem, readerCardItems } from "../view/readerPanel.js";
import { sourceCellItems, sourceGridOf } from "../view/sourcePanel.js";
import { isBeingEdited } from "./fieldEditing.js";
import { invalidateListItems, morphChildrenTo, morphList, morphListItem } from "./morph.js";

function boxesOf(elements: HTMLCollection): OrderedBoxes {
  return {
    count: elements.length,
    top: (index) => (elements[index] as Element).getBoundingClientRect().top,
    bottom: (index) => (elements[index] as Element).getBoundingClientRect().bottom,
  };
}

/**
 * Full redraw: the whole page from the state. Elements that stay are updated in place, so scroll
 * offsets, focus and half-typed input survive; the two long lists are compared item by item.
 */
export function renderApp(root: Element, state: AppState): void {
  morphChildrenTo(root, renderAppMarkup(state), new ImageSources());
  const cells = root.querySelector(`[${listAttribute}="${sourceCellList}"]`);
  if (cells) morphList(cells, sourceCellItems(sourceGridOf(state)));
  const cards = root.querySelector(`[${listAttribute}="${readerCardList}"]`);
  if (cards) morphList(cards, readerCardItems(state));
}

/** The page as drawn into the root element. */
export class DomPageView implements PageView {
  /**
   * The reader's box with its offset as its last scroll event found it or this view last set it,
   * and whether a scroll of the user's came in between whose event is still to come.
   */
  private readerScroll: { canvas: Element; top: number; userScrolled: boolean } | null = null;

  constructor(
    private readonly root: HTMLElement,
    private readonly state: () => AppState,
  ) {}

  redraw(): void {
    // A redraw can change the height of every card (an emptied cache turns images into
    // placeholders), so the current page's card is held where it stands.
    const restore = this.holdReaderCard(this.state().readingPageIndex);
    renderApp(this.root, this.state());
    restore();
  }

  updateStatusLine(): void {
    const line = this.root.querySelector(".status-line");
    const text = this.state().statusText;
    if (line && line.textContent !== text) line.textContent = text;
  }

  rerenderReaderPageCard(pageIndex: number): void {
    const cards = this.list(readerCardList);
    if (!cards || !this.readerCard(pageIndex)) return;
    // The web view has no scroll anchoring: a card above the current page that grows or shrinks
    // (an image arriving, a page dropped from the cache) would push the current page out of view,
    // so the current page's card is held where it stands.
    const current = this.state().readingPageIndex;
    const restore = pageIndex < current ? this.holdReaderCard(current) : () => {};
    morphListItem(cards, pageIndex, readerCardItem(this.state(), pageIndex));
    restore();
  }

  markActiveReadingPage(): void {
    const state = this.state();
    const page = state.readingPageIndex;
    const cards = this.list(readerCardList);
    if (cards) {
      const changed: number[] = [page];
      for (const card of cards.querySelectorAll(":scope > .reader-page.active")) {
        card.classList.remove("active");
        changed.push(Number(card.getAttribute("data-reading-page-index")));
      }
      this.readerCard(page)?.classList.add("active");
      invalidateListItems(cards, changed);
    }
    const field = this.root.querySelector<HTMLInputElement>("[data-reader-page]");
    if (field && !isBeingEdited(field)) {
      field.value = String(page + 1);
      field.setAttribute("value", String(page + 1));
    }
    const open = isDocumentOpen(state);
    const previous = this.root.querySelector<HTMLButtonElement>('[data-ribbon-command="reader-prev"]');
    const next = this.root.querySelector<HTMLButtonElement>('[data-ribbon-command="reader-next"]');
    if (previous) previous.disabled = !open || page <= 0;
    if (next) next.disabled = !open || page >= state.layoutSettings.pageCount - 1;
    const cells = this.list(sourceCellList);
    if (cells) {
      const changed: number[] = [page];
      for (const cell of cells.querySelectorAll(":scope > .active, :scope > .focused")) {
        cell.classList.remove("active", "focused");
        changed.push(Number(cell.getAttribute("data-page-index")));
      }
      cells.children[page]?.classList.add("active", "focused");
      invalidateListItems(cells, changed);
    }
  }

  readerLayout(): ReaderLayout | null {
    const canvas = this.root.querySelector(".reader-canvas");
    const flow = this.list(readerCardList);
    if (!canvas || !flow) return null;
    const box = canvas.getBoundingClientRect();
    return { canvasTop: box.top, canvasBottom: box.bottom, scrollTop: canvas.scrollTop, cards: boxesOf(flow.children) };
  }

  /**
   * Scrolls the reader, then the window just far enough to show the reader's box: in the
   * one-column layout the reader stands below the source panel (in the wide layout it is always in view).
   */
  scrollReaderTo(offset: number): void {
    const canvas = this.root.querySelector(".reader-canvas");
    if (!canvas) return;
    this.setReaderScroll(canvas, offset);
    const box = canvas.getBoundingClientRect();
    const below = box.bottom - window.innerHeight;
    const shift = box.top < 0 ? box.top : below > 0 ? Math.min(box.top, below) : 0;
    if (shift !== 0) window.scrollBy(0, shift);
  }

  readerScrolledByUser(): boolean {
    const canvas = this.root.querySelector(".reader-canvas");
    const last = this.readerScroll;
    const own = canvas !== null && last?.canvas === canvas && !last.userScrolled && canvas.scrollTop === last.top;
    this.readerScroll = canvas ? { canvas, top: canvas.scrollTop, userScrolled: false } : null;
    return !own;
  }

  resetScrollPositions(): void {
    for (const box of this.root.querySelectorAll(".source-page-grid, .sheet-grid, .reader-canvas")) {
      box.scrollTop = 0;
      box.scrollLeft = 0;
    }
  }

  visibleSourceCells(): { first: number; last: number } | null {
    const grid = this.list(sourceCellList);
    if (!grid) return null;
    const cells = grid.children;
    const range = boxesMeeting(boxesOf(cells), 0, window.innerHeight);
    if (!range) return null;
    const pageOf = (index: number): number => Number((cells[index] as Element).getAttribute("data-page-index"));
    return { first: pageOf(range.first), last: pageOf(range.last) };
  }

  private setReaderScroll(canvas: Element, offset: number): void {
    // A new box starts at 0; a scroll of the user's whose event is still to come stays the user's.
    const last = this.readerScroll?.canvas === canvas ? this.readerScroll : { top: 0, userScrolled: false };
    const userScrolled = last.userScrolled || canvas.scrollTop !== last.top;
    // Whole pixels, rounded, so that the fractions the box drops do not add up over many holds.
    canvas.scrollTop = Math.round(offset);
    // Read back: the box clamps what it cannot reach.
    this.readerScroll = { canvas, top: canvas.scrollTop, userScrolled };
  }

  /**
   * Measures where a reader card stands in the reader's box; the returned function scrolls the
   * reader so that the card stands there again.
   */
  private holdReaderCard(pageIndex: number): () => void {
    const offsetOf = (): number | null => {
      const canvas = this.root.querySelector(".reader-canvas");
      const card = this.readerCard(pageIndex);
      if (!canvas || !card) return null;
      return card.getBoundingClientRect().top - canvas.getBoundingClientRect().top;
    };
    const before = offsetOf();
    if (before === null) return () => {};
    return () => {
      const after = offsetOf();
      const canvas = this.root.querySelector(".reader-canvas");
      if (after === null || !canvas || after === before) return;
      this.setReaderScroll(canvas, canvas.scrollTop + after - before);
    };
  }

  private list(name: string): Element | null {
    return this.root.querySelector(`[${listAttribute}="${name}"]`);
  }

  private readerCard(pageIndex: number): Element | null {
    const card = this.list(readerCardList)?.children[pageIndex];
    return card && card.getAttribute("data-reading-page-index") === String(pageIndex) ? card : null;
  }
}
