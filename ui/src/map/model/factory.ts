// Making new items: centred on the given board point (a drop, a
// double-click), else at the first free spot near the centre of the visible
// board. Every creation selects what it made; nothing is made while the map
// is locked.
import { textImageApi } from '../../api/api';
import { rememberPicture } from '../../editor/pictures/pictureCache';
import { preparePicture } from '../../editor/pictures/preparePicture';
import { translate } from '../../i18n/i18n';
import { addItems, placeNewItem, type Edit, type Point } from './edits';
import type { MapItem } from './types';
import { MAP_ITEM_KINDS, newMapItem, type ItemContent } from './vocabulary';

export type NewKind = 'note' | 'text' | 'quote' | 'tasks' | 'palette' | 'shape';

export interface FactoryContext {
  locked: boolean;
  change(edit: Edit, group?: string): void;
  /** The centre of the visible board, in board units. */
  visibleCentre(): Point;
  /** The top-left corner of a free box of that size near the point. */
  freeSpot(point: Point, width: number, height: number): Point;
  select(ids: string[]): void;
  /** After a creation: the tools draw and erase give way to the hand. */
  creationDone(): void;
  openForWriting(id: string): void;
  notice(text: string): void;
}

const PICTURE_SIDE = 220;
const PICTURE_STEP = 26;

export class MapItemFactory {
  constructor(private readonly ctx: () => FactoryContext) {}

  private centreFor(point: Point | null | undefined, width: number, height: number): Point {
    if (point) return point;
    const c = this.ctx();
    const corner = c.freeSpot(c.visibleCentre(), width, height);
    return { x: corner.x + width / 2, y: corner.y + height / 2 };
  }

  private place(items: MapItem[]): void {
    const c = this.ctx();
    c.change(addItems(items));
    c.select(items.map((i) => i.id));
    c.creationDone();
  }

  /** A new item of the kind; it opens for writing, but shapes and palettes. */
  addNew(kind: NewKind, index = 0, point?: Point | null): MapItem | null {
    if (this.ctx().locked) return null;
    const made = newMapItem(kind, index);
    const item = placeNewItem(made.content, this.centreFor(point, made.width, made.height), made);
    this.place([item]);
    if (kind !== 'shape' && kind !== 'palette') this.ctx().openForWriting(item.id);
    return item;
  }

  addNote(text: string, point?: Point | null): MapItem | null {
    if (this.ctx().locked) return null;
    const made = newMapItem('note');
    const content = { ...made.content, text } as ItemContent;
    const item = placeNewItem(content, this.centreFor(point, made.width, made.height), made);
    this.place([item]);
    return item;
  }

  addDocument(document: string, point?: Point | null): MapItem | null {
    if (this.ctx().locked) return null;
    const size = MAP_ITEM_KINDS.document;
    const item = placeNewItem({ kind: 'document', document }, this.centreFor(point, size.width, size.height), size);
    this.place([item]);
    return item;
  }

  /** Pictures prepared as for the text; the unreadable ones are skipped with a notice. */
  async addImages(files: readonly File[], point?: Point | null): Promise<MapItem[]> {
    if (this.ctx().locked || !files.length) return [];
    const read: { image: string; width: number; height: number }[] = [];
    for (const file of files) {
      try {
        const prepared = await preparePicture(file);
        const scale = Math.min(1, PICTURE_SIDE / Math.max(prepared.width, prepared.height));
        const image = await textImageApi.addTextImage(prepared.dataUrl);
        rememberPicture(image, prepared.dataUrl);
        read.push({
          image,
          width: Math.max(24, Math.round(prepared.width * scale)),
          height: Math.max(24, Math.round(prepared.height * scale)),
        });
      } catch {
        this.ctx().notice(translate('The image could not be read.'));
      }
    }
    if (!read.length || this.ctx().locked) return [];
    const first = this.centreFor(point, read[0].width, read[0].height);
    const items = read.map((r, n) =>
      placeNewItem({ kind: 'image', image: r.image }, { x: first.x + PICTURE_STEP * n, y: first.y + PICTURE_STEP * n }, r),
    );
    this.place(items);
    return items;
  }
}
