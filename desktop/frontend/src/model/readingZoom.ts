export const minReadingZoom = 0.75;
export const maxReadingZoom = 2;
export const readingZoomStep = 0.25;

export interface ZoomOption {
  value: number;
  label: string;
}

export const readingZoomValues: readonly number[] = [0.75, 1, 1.25, 1.5, 2];

export function zoomLabel(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}

export function zoomIn(zoom: number): number {
  return Math.min(maxReadingZoom, zoom + readingZoomStep);
}

export function zoomOut(zoom: number): number {
  return Math.max(minReadingZoom, zoom - readingZoomStep);
}

/** A chosen list value: a number within the zoom's range; anything else keeps the current zoom. */
export function readZoomChoice(text: string, current: number): number {
  const value = Number(text);
  if (!Number.isFinite(value) || text.trim() === "") return current;
  return Math.min(maxReadingZoom, Math.max(minReadingZoom, value));
}

/**
 * The options of the zoom list: the offered values, plus the current zoom in its place when the
 * buttons reached a value the list does not offer (1.75), so the list always shows the zoom.
 */
export function zoomListOptions(current: number): ZoomOption[] {
  const values = readingZoomValues.includes(current) ? [...readingZoomValues] : [...readingZoomValues, current].sort((a, b) => a - b);
  return values.map((value) => ({ value, label: zoomLabel(value) }));
}

/** Width of a reading page image, in percent of its card: the zoom times 100, rounded. */
export function readingImageWidthPercent(zoom: number): number {
  return Math.round(zoom * 100);
}
