import { ImageSources, imageRefAttribute, listAttribute, type ListItem } from "../view/imageSources.js";
import { isBeingEdited } from "./fieldEditing.js";

// Brings live elements in line with freshly drawn markup by changing only what differs. Elements
// that stay keep their scroll offsets, focus, caret and half-typed text, and images that did not
// change are not decoded again.

/** Parses markup into an inert fragment, with image sources filled in from `images`. */
function parse(markup: string, images: ImageSources): DocumentFragment {
  const template = document.createElement("template");
  template.innerHTML = markup;
  for (const image of template.content.querySelectorAll(`img[${imageRefAttribute}]`)) {
    const source = images.get(image.getAttribute(imageRefAttribute) ?? "");
    if (source !== undefined) image.setAttribute("src", source);
  }
  return template.content;
}

/** Makes the children of `target` those of `markup`. */
export function morphChildrenTo(target: Element, markup: string, images: ImageSources): void {
  morphChildren(target, parse(markup, images));
}

/** Makes `target` the one element of `markup`. */
export function morphElementTo(target: Element, markup: string, images: ImageSources): void {
  const drawn = parse(markup, images).firstElementChild;
  if (!drawn) return;
  if (sameKind(target, drawn)) morphNode(target, drawn);
  else target.replaceWith(document.importNode(drawn, true));
}

/** Nodes that may be morphed into one another: same tag, first class, option key and input type. */
function kindOf(node: Node): string {
  if (!(node instanceof Element)) return `#${node.nodeType}`;
  const firstClass = (node.getAttribute("class") ?? "").split(" ")[0];
  return `${node.nodeName}.${firstClass}|${node.getAttribute("data-option") ?? ""}|${node.getAttribute("type") ?? ""}`;
}

function sameKind(a: Node, b: Node): boolean {
  return kindOf(a) === kindOf(b);
}

function morphChildren(target: Node, source: Node): void {
  let current = target.firstChild;
  let wanted = source.firstChild;
  while (wanted) {
    const nextWanted: ChildNode | null = wanted.nextSibling;
    if (current && sameKind(current, wanted)) {
      morphNode(current, wanted);
      current = current.nextSibling;
    } else if (current && current.nextSibling && sameKind(current.nextSibling, wanted)) {
      // One node went away.
      const gone = current;
      current = current.nextSibling;
      gone.remove();
      morphNode(current, wanted);
      current = current.nextSibling;
    } else if (current && nextWanted && sameKind(current, nextWanted)) {
      // One node came in before the current one.
      target.insertBefore(document.importNode(wanted, true), current);
    } else if (current) {
      const replaced = current;
      current = current.nextSibling;
      target.replaceChild(document.importNode(wanted, true), replaced);
    } else {
      target.appendChild(document.importNode(wanted, true));
    }
    wanted = nextWanted;
  }
  while (current) {
    const next: ChildNode | null = current.nextSibling;
    current.remove();
    current = next;
  }
}

function morphNode(target: Node, source: Node): void {
  if (!(target instanceof Element) || !(source instanceof Element)) {
    if (target.nodeValue !== source.nodeValue) target.nodeValue = source.nodeValue;
    return;
  }
  const oldValue = target.getAttribute("value");
  syncAttributes(target, source);
  if (target instanceof HTMLInputElement) {
    syncInput(target, oldValue);
    return;
  }
  // A list container's children are drawn item by item (`morphList`).
  if (target.hasAttribute(listAttribute)) return;
  morphChildren(target, source);
  if (target instanceof HTMLSelectElement) syncSelect(target, source);
}

function syncAttributes(target: Element, source: Element): void {
  for (const name of target.getAttributeNames()) {
    if (!source.hasAttribute(name)) target.removeAttribute(name);
  }
  for (const name of source.getAttributeNames()) {
    const value = source.getAttribute(name) as string;
    if (target.getAttribute(name) !== value) target.setAttribute(name, value);
  }
}

/** The shown value follows the state, except in a field the user is typing into whose value did not change. */
function syncInput(input: HTMLInputElement, oldValue: string | null): void {
  if (input.type === "checkbox" || input.type === "radio") {
    const checked = input.hasAttribute("checked");
    if (input.checked !== checked) input.checked = checked;
    return;
  }
  const value = input.getAttribute("value") ?? "";
  if (isBeingEdited(input) && oldValue === value) return;
  if (input.value !== value) input.value = value;
}

function syncSelect(select: HTMLSelectElement, source: Element): void {
  const options = Array.from(source.querySelectorAll("option"));
  const chosen = Math.max(0, options.findIndex((option) => option.hasAttribute("selected")));
  if (select.selectedIndex !== chosen) select.selectedIndex = chosen;
}

/** The items each list container shows, as last drawn; null marks an item changed in place. */
const drawnItems = new WeakMap<Element, (ListItem | null)[]>();

function sameItem(a: ListItem | null | undefined, b: ListItem): boolean {
  return !!a && a.markup === b.markup && a.images.equals(b.images);
}

/**
 * Makes the children of a list container the given items. Items whose markup and images are
 * those last drawn are left as they are, so a long list costs little when few items change.
 */
export function morphList(container: Element, items: readonly ListItem[]): void {
  const children = container.children;
  let drawn = drawnItems.get(container) ?? [];
  if (drawn.length !== children.length) drawn = [];
  while (children.length > items.length) (container.lastElementChild as Element).remove();
  const changed: number[] = [];
  for (let index = 0; index < items.length; index += 1) {
    if (index >= children.length || !sameItem(drawn[index], items[index])) changed.push(index);
  }
  if (changed.length > 0) {
    // One parse for every changed item, then each is morphed into its live element or appended.
    const parsed = parse(changed.map((index) => items[index].markup).join(""), mergedImages(changed.map((index) => items[index])));
    const fresh = Array.from(parsed.children);
    const appended = document.createDocumentFragment();
    changed.forEach((index, at) => {
      const child = children[index];
      const wanted = fresh[at];
      if (!wanted) return;
      if (!child) appended.append(document.importNode(wanted, true));
      else if (sameKind(child, wanted)) morphNode(child, wanted);
      else child.replaceWith(document.importNode(wanted, true));
    });
    container.append(appended);
  }
  drawnItems.set(container, items.slice());
}

function mergedImages(items: readonly ListItem[]): ImageSources {
  const images = new ImageSources();
  for (const item of items) for (const [reference, source] of item.images.entries()) images.add(reference, source);
  return images;
}

/** Redraws one item of a list in place. */
export function morphListItem(container: Element, index: number, item: ListItem): void {
  const child = container.children[index];
  if (!child) return;
  morphElementTo(child, item.markup, item.images);
  const drawn = drawnItems.get(container);
  if (drawn && index < drawn.length) drawn[index] = item;
}

/** Marks items as changed in place, so the next drawing of the list looks at them again. */
export function invalidateListItems(container: Element, indices: Iterable<number>): void {
  const drawn = drawnItems.get(container);
  if (!drawn) return;
  for (const index of indices) if (index >= 0 && index < drawn.length) drawn[index] = null;
}
