// Copy, cut and paste of map items on the document while the map is open;
// nothing while a dialog is open or a field has the focus. Pasted map data
// is read as strictly as the core reads a map (see pastedMap).
import { useEffect, useRef } from 'react';
import { layerOpen } from '../../ui/modalLayers';
import type { Point } from '../geometry/box';
import { extentOf } from '../geometry/box';
import { addCopies, copiesOf, deleteFromMap, type Edit } from '../model/edits';
import { MAP_CLIPBOARD_TYPE, readPastedMap } from '../model/pastedMap';
import type { MapData, MapItem } from '../model/types';

export interface ClipboardContext {
  projectId: string;
  data: MapData | null;
  selection: string[];
  locked: boolean;
  change(edit: Edit, group?: string): void;
  select(ids: string[]): void;
  visibleCentre(): Point;
  addImages(files: File[]): void;
  addNote(text: string): void;
}

const inField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (/^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName) || target.isContentEditable);

/** The plain text of copied items: their texts and titles, an empty line between. */
export function itemsText(items: readonly MapItem[]): string {
  const parts: string[] = [];
  for (const item of items) {
    if ('title' in item && item.title) parts.push(item.title);
    if ('text' in item && item.text) parts.push(item.text);
    if (item.kind === 'tasks') for (const t of item.tasks) if (t.text) parts.push(t.text);
  }
  return parts.join('\n\n');
}

/** The paste of map data: usable items centred on the point with new ids; null when none is left. */
export function pastePlan(raw: string, projectId: string, centre: Point): { items: MapItem[]; arrows: MapData['map']['arrows'] } | null {
  const pasted = readPastedMap(raw);
  if (!pasted) return null;
  const foreign = pasted.project !== projectId;
  const items = pasted.items.filter((i) => !foreign || (i.kind !== 'image' && i.kind !== 'document'));
  if (!items.length) return null;
  const extent = extentOf(items.map((i) => ({ x: i.x, y: i.y, w: i.width, h: i.height })))!;
  const offset = { x: Math.round(centre.x - (extent.x + extent.w / 2)), y: Math.round(centre.y - (extent.y + extent.h / 2)) };
  return copiesOf(items, pasted.arrows, items.map((i) => i.id), offset);
}

export function useMapClipboard(context: ClipboardContext): void {
  const latest = useRef(context);
  latest.current = context;
  useEffect(() => {
    const copy = (event: ClipboardEvent, cut: boolean) => {
      if (layerOpen() || inField(event.target) || inField(document.activeElement)) return;
      const c = latest.current;
      if (!c.data || !event.clipboardData) return;
      const selected = new Set(c.selection);
      const items = c.data.map.items.filter((i) => selected.has(i.id));
      if (!items.length) return;
      event.preventDefault();
      const copies = copiesOf(c.data.map.items, c.data.map.arrows, items.map((i) => i.id), { x: 0, y: 0 });
      event.clipboardData.setData('text/plain', itemsText(items));
      event.clipboardData.setData(MAP_CLIPBOARD_TYPE, JSON.stringify({ project: c.projectId, items: copies.items, arrows: copies.arrows }));
      if (cut && !c.locked) {
        c.change(deleteFromMap(c.selection));
        c.select([]);
      }
    };
    const onCopy = (e: ClipboardEvent) => copy(e, false);
    const onCut = (e: ClipboardEvent) => copy(e, true);
    const onPaste = (event: ClipboardEvent) => {
      if (layerOpen() || inField(event.target) || inField(document.activeElement)) return;
      const c = latest.current;
      const clip = event.clipboardData;
      if (!clip || !c.data) return;
      event.preventDefault();
      if (c.locked) return;
      const raw = clip.getData(MAP_CLIPBOARD_TYPE);
      if (raw) {
        const plan = pastePlan(raw, c.projectId, c.visibleCentre());
        if (!plan) return;
        c.change(addCopies(plan.items, plan.arrows));
        c.select(plan.items.map((i) => i.id));
        return;
      }
      const files = [...clip.files].filter((f) => f.type.startsWith('image/'));
      if (files.length) {
        c.addImages(files);
        return;
      }
      const text = clip.getData('text/plain').trim();
      if (text) c.addNote(text);
    };
    document.addEventListener('copy', onCopy);
    document.addEventListener('cut', onCut);
    document.addEventListener('paste', onPaste);
    return () => {
      document.removeEventListener('copy', onCopy);
      document.removeEventListener('cut', onCut);
      document.removeEventListener('paste', onPaste);
    };
  }, []);
}
