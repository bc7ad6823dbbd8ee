import { productName, type AppState } from "../app/appState.js";
import { maxPageCount, minPageCount } from "../model/optionRules.js";
import { buildSourcePageGrid, type SourcePageCell, type SourcePageGrid } from "../model/sourcePageGrid.js";
import { thumbnailsByPage } from "../model/thumbnailView.js";
import { ImageSources, imageRefAttribute, listAttribute, sourceCellList, type ListItem } from "./imageSources.js";
import { classes, text } from "./markup.js";

export function renderSourcePanel(state: AppState): string {
  const subtitle = state.documentState.name ?? "独立排版工具";
  const count = state.layoutSettings.pageCount;
  return (
    `<aside class="source-panel">` +
    `<div class="panel-title"><strong>${text(productName)}</strong><span>${text(subtitle)}</span></div>` +
    `<label class="field"><span>总页数</span><input type="number" min="${minPageCount}" max="${maxPageCount}" step="1" value="${count}" data-option="pageCount"></label>` +
    renderSourcePages(state) +
    `<div class="status-line" role="status">${text(state.statusText)}</div>` +
    `</aside>`
  );
}

/** The grid model for the active tab: the selection on the layout tab, the reader's page on the reading tab. */
export function sourceGridOf(state: AppState): SourcePageGrid {
  const reading = state.activeTab === "read";
  return buildSourcePageGrid({
    pageCount: state.layoutSettings.pageCount,
    selectedPages: reading ? null : state.pageSelection.selectedPages,
    activePage: reading ? state.readingPageIndex : null,
    focusedPage: reading ? state.readingPageIndex : state.pageSelection.lastSelectedPage,
    thumbnails: thumbnailsByPage(state.thumbnailStore),
  });
}

/** The source pages section; its cells are drawn as a list of their own (`sourceCellItems`). */
export function renderSourcePages(state: AppState): string {
  const selected = state.pageSelection.selectedPages.length;
  return (
    `<section class="source-pages" tabindex="0" aria-label="源页选择">` +
    `<div class="source-pages-header"><span>源页</span><small>已选 ${selected} / ${state.layoutSettings.pageCount}</small></div>` +
    `<div class="source-page-grid" ${listAttribute}="${sourceCellList}"></div>` +
    `</section>`
  );
}

export function sourceCellItems(grid: SourcePageGrid): ListItem[] {
  return grid.cells.map((cell) => {
    const images = new ImageSources();
    return { markup: renderSourcePageCell(cell, images), images };
  });
}

export function renderSourcePageCell(cell: SourcePageCell, images: ImageSources): string {
  const className = classes("source-page-cell", cell.selected && "selected", cell.active && "active", cell.focused && "focused");
  return `<button type="button" class="${className}" data-page-index="${cell.pageIndex}" aria-pressed="${cell.selected}">${renderSourcePageFace(cell, images)}<span class="source-page-number">${cell.pageNumber}</span></button>`;
}

export function renderSourcePageFace(cell: SourcePageCell, images: ImageSources): string {
  switch (cell.thumbnailStatus) {
    case "ready":
      if (cell.imageDataUrl) {
        const ref = images.add(`thumbnail-${cell.pageIndex}`, cell.imageDataUrl);
        return `<img class="source-page-image" ${imageRefAttribute}="${ref}" alt="第 ${cell.pageNumber} 页缩略图" loading="lazy">`;
      }
      break;
    case "loading":
      return `<span class="source-page-placeholder loading">加载中</span>`;
    case "error":
      return `<span class="source-page-placeholder error" title="${text(cell.error || "缩略图生成失败")}">不可预览</span>`;
    default:
      break;
  }
  return `<span class="source-page-placeholder">${cell.pageNumber}</span>`;
}
