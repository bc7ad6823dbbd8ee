import { isDocumentOpen, type AppState } from "../app/appState.js";
import { readingImageWidthPercent } from "../model/readingZoom.js";
import { ImageSources, imageRefAttribute, listAttribute, readerCardList, type ListItem } from "./imageSources.js";
import { classes, text } from "./markup.js";

export function renderReaderPanel(state: AppState): string {
  return `<section class="preview-panel reader-panel" aria-label="PDF 阅读">${renderReaderContent(state)}</section>`;
}

/** The reader's content; its cards are drawn as a list of their own (`readerCardItems`). */
export function renderReaderContent(state: AppState): string {
  if (!isDocumentOpen(state)) {
    return `<div class="empty-preview"><strong>打开 PDF 后开始阅读</strong><span>阅读页会使用当前 PDF，不影响排版选择。</span></div>`;
  }
  return `<div class="reader-canvas"><div class="reader-page-flow" ${listAttribute}="${readerCardList}"></div></div>`;
}

/** One card per page, from page 0 to the page count minus 1; none without an open document. */
export function readerCardItems(state: AppState): ListItem[] {
  const items: ListItem[] = [];
  if (!isDocumentOpen(state)) return items;
  for (let page = 0; page < state.layoutSettings.pageCount; page += 1) items.push(readerCardItem(state, page));
  return items;
}

export function readerCardItem(state: AppState, pageIndex: number): ListItem {
  const images = new ImageSources();
  return { markup: renderReaderPageCard(state, pageIndex, images), images };
}

export function renderReaderPageCard(state: AppState, pageIndex: number, images: ImageSources): string {
  const number = pageIndex + 1;
  const cached = state.readingPages.peek(pageIndex);
  let body: string;
  if (cached) {
    const ref = images.add(`reading-${pageIndex}`, cached.imageDataUrl);
    // The pixel size gives the image its height before it is decoded, so the column's length is right at once.
    const size = cached.widthPx > 0 && cached.heightPx > 0 ? ` width="${cached.widthPx}" height="${cached.heightPx}"` : "";
    body = `<img class="reader-page-image" ${imageRefAttribute}="${ref}" alt="第 ${number} 页"${size} style="width: ${readingImageWidthPercent(state.readingZoom)}%">`;
  } else {
    const error = state.readingPageErrors.get(pageIndex);
    const loading = state.readingPagesLoading.has(pageIndex);
    const className = classes("reader-page-placeholder", error !== undefined ? "error" : loading && "loading");
    const label = error !== undefined ? error : loading ? "正在加载..." : "等待进入视图";
    body = `<div class="${className}">${text(label)}</div>`;
  }
  const active = pageIndex === state.readingPageIndex;
  return `<article class="${classes("reader-page", active && "active")}" data-reading-page-index="${pageIndex}"><span class="reader-page-number">第 ${number} 页</span>${body}</article>`;
}
