import { isDocumentOpen, type AppState } from "../app/appState.js";
import type { PageView, ReaderLayout } from "../app/app.js";
import { boxesMeeting, type OrderedBoxes } from "../model/orderedBoxes.js";
import { ReaderPlace, type ReaderEdge, type ReaderSurface } from "../model/readerPlace.js";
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
  private readonly readerPlace: ReaderPlace;

  constructor(
    private readonly root: HTMLElement,
    private readonly state: () => AppState,
    /** Runs when a scroll of the user's has ended and the reader stands where it belongs; the current page follows. */
    readerSettled: () => void = () => {},
  ) {
    this.readerPlace = new ReaderPlace(this.readerSurface(), (task) => requestAnimationFrame(() => task()), readerSettled);
  }

  redraw(): void {
    // A redraw can change the height of every card (an emptied cache turns images into placeholders).
    this.readerPlace.redraw(this.state().readingPageIndex, () => renderApp(this.root, this.state()));
  }

  updateStatusLine(): void {
    const line = this.root.querySelector(".status-line");
    const text = this.state().statusText;
    if (line && line.textContent !== text) line.textContent = text;
  }

  rerenderReaderPageCard(pageIndex: number): void {
    const cards = this.list(readerCardList);
    if (!cards || !this.readerCard(pageIndex)) return;
    // A card that grows or shrinks (an image arriving, a page dropped from the cache) moves every card after it.
    this.readerPlace.resizeCard(pageIndex, this.state().readingPageIndex, () =>
      morphListItem(cards, pageIndex, readerCardItem(this.state(), pageIndex)),
    );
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
    this.readerPlace.scrollTo(offset);
    const box = canvas.getBoundingClientRect();
    const below = box.bottom - window.innerHeight;
    const shift = box.top < 0 ? box.top : below > 0 ? Math.min(box.top, below) : 0;
    if (shift !== 0) window.scrollBy(0, shift);
  }

  readerScrolledByUser(): boolean {
    return this.readerPlace.scrolled();
  }

  readerInput(edge: ReaderEdge | null = null): void {
    this.readerPlace.userInput(edge);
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

  focusedControl(): object | null {
    const focused = this.root.ownerDocument.activeElement;
    return focused instanceof HTMLElement && this.root.contains(focused) ? focused : null;
  }

  refocus(control: object): void {
    if (!(control instanceof HTMLElement) || !this.root.contains(control) || control.matches(":disabled")) return;
    // A control that went disabled lost the focus to the body; one the user moved it to keeps it.
    const focused = this.root.ownerDocument.activeElement;
    if (focused === null || focused === this.root.ownerDocument.body) control.focus();
  }

  private readerSurface(): ReaderSurface {
    const canvas = (): Element | null => this.root.querySelector(".reader-canvas");
    return {
      box: canvas,
      scrollTop: () => canvas()?.scrollTop ?? 0,
      setScrollTop: (offset) => {
        const box = canvas();
        if (!box) return 0;
        box.scrollTop = offset;
        return box.scrollTop;
      },
      maxScrollTop: () => {
        const box = canvas();
        return box ? Math.max(0, box.scrollHeight - box.clientHeight) : 0;
      },
      boxTop: () => canvas()?.getBoundingClientRect().top ?? 0,
      cards: () => {
        const flow = this.list(readerCardList);
        return flow ? boxesOf(flow.children) : { count: 0, top: () => 0, bottom: () => 0 };
      },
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
