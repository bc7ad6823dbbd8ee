import type { App } from "../app/app.js";
import { applyOptionChange } from "../app/optionChange.js";
import { followReaderScroll, followWindowResize } from "../app/readingView.js";
import {
  chooseReadingZoom,
  runRibbonCommand,
  switchPreviewSide,
  switchSettingsTab,
  switchTab,
  typeReadingPage,
} from "../app/ribbonCommands.js";
import { handlePageCellClick, selectAllByKeyboard } from "../app/selection.js";
import { requestThumbnailsAfterResize, requestVisibleThumbnails } from "../app/thumbnails.js";
import { clearEdited, markEdited } from "./fieldEditing.js";

const clickable = "[data-tab],[data-settings-tab],[data-preview-side-tab],[data-page-index],[data-ribbon-command]";

/**
 * Attaches the page's handlers once, on the root element: they are delegated, so they reach every
 * freshly drawn element and survive every redraw.
 */
export function bindEvents(app: App, root: HTMLElement): void {
  root.addEventListener("click", (event) => {
    const element = (event.target as Element | null)?.closest?.(clickable);
    if (!element || !root.contains(element)) return;
    const value = (name: string): string => element.getAttribute(name) ?? "";
    if (element.hasAttribute("data-tab")) switchTab(app, value("data-tab"));
    else if (element.hasAttribute("data-settings-tab")) switchSettingsTab(app, value("data-settings-tab"));
    else if (element.hasAttribute("data-preview-side-tab")) switchPreviewSide(app, value("data-preview-side-tab"));
    else if (element.hasAttribute("data-ribbon-command")) runRibbonCommand(app, value("data-ribbon-command"));
    else if (element.hasAttribute("data-page-index")) {
      const mouse = event as MouseEvent;
      handlePageCellClick(app, Number(value("data-page-index")), {
        shiftKey: mouse.shiftKey,
        ctrlKey: mouse.ctrlKey,
        metaKey: mouse.metaKey,
      });
    }
  });

  root.addEventListener("input", (event) => markEdited(event.target));

  root.addEventListener("change", (event) => {
    const control = event.target as HTMLInputElement | HTMLSelectElement;
    clearEdited(control);
    const option = control.getAttribute("data-option");
    if (option !== null) {
      const checked = control instanceof HTMLInputElement ? control.checked : false;
      applyOptionChange(app, option, { checked, value: control.value });
    } else if (control.hasAttribute("data-reader-page")) {
      typeReadingPage(app, control.value);
    } else if (control.hasAttribute("data-reader-zoom")) {
      chooseReadingZoom(app, control.value);
    }
  });

  // Scroll events do not bubble; a capturing listener sees those of the scrolling boxes inside.
  root.addEventListener(
    "scroll",
    (event) => {
      const box = event.target as Element;
      if (!(box instanceof Element)) return;
      if (box.classList.contains("source-page-grid")) requestVisibleThumbnails(app);
      else if (box.classList.contains("reader-canvas")) followReaderScroll(app);
    },
    { capture: true, passive: true },
  );

  // What may start a scroll of the reader's own (an animated one for keys and the wheel).
  const inReader = (event: Event): boolean => (event.target as Element | null)?.closest?.(".reader-canvas") != null;
  root.addEventListener("wheel", (event) => inReader(event) && app.view.readerInput(), { capture: true, passive: true });
  root.addEventListener("pointerdown", (event) => inReader(event) && app.view.readerInput(), { capture: true, passive: true });
}

const scrollKeys = new Set(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown", "Home", "End", " "]);

/** A key that may scroll the reader, wherever the focus is outside a field: the key scrolls whatever box holds it. */
export function bindReaderKeys(app: App, target: Document | HTMLElement): void {
  target.addEventListener(
    "keydown",
    (event) => {
      const field = (event.target as Element | null)?.closest?.("input, select, textarea, [contenteditable]");
      const key = (event as KeyboardEvent).key;
      if (field || !scrollKeys.has(key)) return;
      app.view.readerInput(key === "Home" ? "start" : key === "End" ? "end" : null);
    },
    { capture: true },
  );
}

/** Ctrl/Meta+A, form fields included, selects every source page instead of any text. */
export function handleKeyDown(app: App, event: KeyboardEvent): void {
  if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== "a") return;
  event.preventDefault();
  selectAllByKeyboard(app);
}

/**
 * Attaches the key handler once. It listens on the document, so the shortcut also works while the
 * focus rests outside the root element (on the page's body).
 */
export function bindSelectAllKey(app: App, target: Document | HTMLElement): void {
  target.addEventListener("keydown", (event) => handleKeyDown(app, event as KeyboardEvent));
}

const windowScrollBound = new WeakSet<App>();

/** The window's scroll handler, attached once (the window scrolls in the one-column layout). */
export function bindWindowScroll(app: App): void {
  if (windowScrollBound.has(app)) return;
  window.addEventListener("scroll", () => requestVisibleThumbnails(app), { passive: true });
  windowScrollBound.add(app);
}

/**
 * The window's resize handler, attached once: the reader keeps its current page, and the source
 * cells then in view are requested once the size settles.
 */
export function bindWindowResize(app: App): void {
  let width = window.innerWidth;
  let height = window.innerHeight;
  const resized = (): void => {
    // The web view also reports resizes that end at the size it had; nothing moved then.
    if (window.innerWidth === width && window.innerHeight === height) return;
    width = window.innerWidth;
    height = window.innerHeight;
    followWindowResize(app);
    requestThumbnailsAfterResize(app);
  };
  window.addEventListener("resize", resized, { passive: true });
}
