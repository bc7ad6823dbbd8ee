import { emptyDocumentState, type DesktopDocumentState, type PagoraPlan } from "../model/backendRecords.js";
import { defaultLayoutSettings, type LayoutSettings } from "../model/layoutSettings.js";
import { selectAllPages, type PageSelection } from "../model/pageSelection.js";
import type { PreviewSide } from "../model/planPreview.js";
import { ReadingPageCache } from "../model/readingPageCache.js";
import { statusTexts } from "../model/statusTexts.js";
import type { ThumbnailStore } from "../model/thumbnailStore.js";

export const productName = "KorvanePDF排版";

export type WorkspaceTab = "layout" | "read";
export type SettingsTab = "parameters" | "pageNumbers";

/** The whole interface state; the page is drawn from it. */
export interface AppState {
  layoutSettings: LayoutSettings;
  documentState: DesktopDocumentState;
  pageSelection: PageSelection;
  currentPlan: PagoraPlan | null;
  statusText: string;
  /** Plan, open and export calls in flight; the page is busy while any runs. */
  busyCount: number;
  activeTab: WorkspaceTab;
  settingsTab: SettingsTab;
  previewSide: PreviewSide;
  readingPageIndex: number;
  readingZoom: number;
  readingPages: ReadingPageCache;
  readingPagesLoading: Set<number>;
  readingPageErrors: Map<number, string>;
  thumbnailStore: ThumbnailStore | null;
}

export function createInitialState(): AppState {
  const layoutSettings = defaultLayoutSettings();
  return {
    layoutSettings,
    documentState: { ...emptyDocumentState },
    pageSelection: selectAllPages(layoutSettings.pageCount),
    currentPlan: null,
    statusText: statusTexts.ready,
    busyCount: 0,
    activeTab: "layout",
    settingsTab: "parameters",
    previewSide: "all",
    readingPageIndex: 0,
    readingZoom: 1,
    readingPages: new ReadingPageCache(),
    readingPagesLoading: new Set(),
    readingPageErrors: new Map(),
    thumbnailStore: null,
  };
}

export function isBusy(state: AppState): boolean {
  return state.busyCount > 0;
}

export function isDocumentOpen(state: AppState): boolean {
  return state.documentState.status === "open";
}

/** An open document with at least the two pages that a layout needs. */
export function canLayOutDocument(state: AppState): boolean {
  return isDocumentOpen(state) && state.documentState.pageCount >= 2;
}

export function canExport(state: AppState): boolean {
  return !isBusy(state) && canLayOutDocument(state);
}
