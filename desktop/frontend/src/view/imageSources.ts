/**
 * Image sources of one drawing. Markup names an image by a short reference in `data-image-ref`;
 * the page sets the data URL itself, so large images are neither escaped nor parsed as markup.
 */
export class ImageSources {
  private sources: Map<string, string> | null = null;

  /** Registers a data URL and returns the reference to put into the markup. */
  add(reference: string, dataUrl: string): string {
    (this.sources ??= new Map()).set(reference, dataUrl);
    return reference;
  }

  get(reference: string): string | undefined {
    return this.sources?.get(reference);
  }

  /** Whether both name the same images. */
  equals(other: ImageSources): boolean {
    const mine = this.sources;
    const theirs = other.sources;
    if (!mine || !theirs) return (mine?.size ?? 0) === (theirs?.size ?? 0);
    if (mine.size !== theirs.size) return false;
    for (const [reference, source] of mine) if (theirs.get(reference) !== source) return false;
    return true;
  }

  /** Every reference and its source, for merging several drawings into one. */
  entries(): IterableIterator<[string, string]> {
    return (this.sources ?? new Map<string, string>()).entries();
  }
}

export const imageRefAttribute = "data-image-ref";

/** One element of a long list (source cells, reader cards), drawn on its own. */
export interface ListItem {
  markup: string;
  images: ImageSources;
}

/** Attribute of a container whose children are a list drawn item by item. */
export const listAttribute = "data-list";
export const sourceCellList = "source-cells";
export const readerCardList = "reader-cards";
