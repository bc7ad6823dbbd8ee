// Fields the user is typing into: an input event came, and no change event has committed it yet.
// A redraw leaves such a field's text and caret alone.

const edited = new WeakSet<EventTarget>();

export function markEdited(field: EventTarget | null): void {
  if (field) edited.add(field);
}

export function clearEdited(field: EventTarget | null): void {
  if (field) edited.delete(field);
}

export function isBeingEdited(field: Element): boolean {
  return edited.has(field) && field.ownerDocument.activeElement === field;
}
