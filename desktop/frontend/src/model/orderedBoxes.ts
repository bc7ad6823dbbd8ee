// Searches over boxes laid out in page order (tops and bottoms never decrease with the page),
// so that a scroll handler reads only a few boxes even with thousands of pages.

export interface OrderedBoxes {
  count: number;
  top(index: number): number;
  bottom(index: number): number;
}

/** The first index for which `test` holds, given that it holds for every index after it; `count` when none. */
function firstIndexWhere(count: number, test: (index: number) => boolean): number {
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (test(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** The boxes that meet the band from `from` to `to` (bottom at or below `from`, top at or above `to`), or null. */
export function boxesMeeting(boxes: OrderedBoxes, from: number, to: number): { first: number; last: number } | null {
  const first = firstIndexWhere(boxes.count, (index) => boxes.bottom(index) >= from);
  if (first >= boxes.count || boxes.top(first) > to) return null;
  const afterLast = firstIndexWhere(boxes.count, (index) => boxes.top(index) > to);
  return { first, last: Math.max(first, afterLast - 1) };
}

/** The box whose top lies nearest `probe`; on equal distances the earlier box wins. Null when there is none. */
export function boxNearestTop(boxes: OrderedBoxes, probe: number): number | null {
  if (boxes.count === 0) return null;
  const after = firstIndexWhere(boxes.count, (index) => boxes.top(index) >= probe);
  if (after >= boxes.count) return boxes.count - 1;
  if (after === 0) return 0;
  const before = after - 1;
  return Math.abs(boxes.top(before) - probe) <= Math.abs(boxes.top(after) - probe) ? before : after;
}
