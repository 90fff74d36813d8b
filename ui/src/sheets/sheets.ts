// Character and place sheets: the fields a new sheet starts with, turning
// an item into a sheet, new sheet documents, and where new characters go.
import { documentApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import { translate } from '../i18n/i18n';

export type SheetKind = 'character' | 'place';

export interface SheetField {
  label: string;
  value: string;
}

export interface SheetRelation {
  target: string;
  label: string;
  [member: string]: unknown;
}

export interface Sheet {
  kind: SheetKind;
  fields: SheetField[];
  relations: SheetRelation[];
}

export const SHEET_FIELDS: Record<SheetKind, string[]> = {
  character: ['Full name', 'Age', 'Role in the story', 'Appearance', 'Personality', 'Traits and habits', 'Wants', 'Fears', 'Background'],
  place: ['Type', 'Where', 'Description', 'Atmosphere', 'Sounds and smells', 'Who goes there', 'Why it matters'],
};
export const SHEET_LABELS: Record<SheetKind, string> = { character: 'Character', place: 'Location' };
export const SHEET_ICONS: Record<SheetKind, string> = { character: 'character:sheet', place: 'location:sheet' };

export function newSheet(kind: SheetKind): Sheet {
  return { kind, fields: SHEET_FIELDS[kind].map((label) => ({ label: translate(label), value: '' })), relations: [] };
}

/** Reads a stored sheet; anything unreadable gives null. */
export function sheetOf(raw: unknown): Sheet | null {
  if (typeof raw !== 'object' || raw === null) return null;
  const r = raw as Record<string, unknown>;
  const kind = r.kind === 'place' ? 'place' : 'character';
  const fields = Array.isArray(r.fields)
    ? r.fields.map((f) => ({ label: String((f as SheetField)?.label ?? ''), value: String((f as SheetField)?.value ?? '') }))
    : [];
  const relations = Array.isArray(r.relations)
    ? r.relations.filter((x) => typeof x === 'object' && x !== null).map((x) => ({ ...(x as SheetRelation), target: String((x as SheetRelation).target ?? ''), label: String((x as SheetRelation).label ?? '') }))
    : [];
  return { kind, fields, relations };
}

export function addSheet(row: DocumentSummary, kind: SheetKind) {
  const labels = row.labels[0] ? row.labels : [SHEET_LABELS[kind], ...row.labels.slice(1)];
  return documentApi.updateDocument({ id: row.id, sheet: newSheet(kind), icon: row.icon || SHEET_ICONS[kind], labels });
}

function insideResearch(binder: DocumentSummary[], id: string): boolean {
  const byId = new Map(binder.map((r) => [r.id, r]));
  let row = byId.get(id);
  for (let steps = 0; row && steps < binder.length + 1; steps++) {
    if (row.kind === 'research_root' || row.kind === 'research') return true;
    row = row.parent ? byId.get(row.parent) : undefined;
  }
  return false;
}

/** The kind of a new sheet item under parent: research inside the Research root. */
export function sheetItemKind(binder: DocumentSummary[], parent: string): 'research' | 'document' {
  return insideResearch(binder, parent) ? 'research' : 'document';
}

export async function createSheetDocument(binder: DocumentSummary[], parent: string, kind: SheetKind, title?: string): Promise<string> {
  const itemKind = sheetItemKind(binder, parent);
  const row = await documentApi.createDocument(parent, itemKind, title ?? translate(kind === 'character' ? 'New Character' : 'New Place'));
  await addSheet(row, kind);
  return row.id;
}

export async function charactersFolder(binder: DocumentSummary[]): Promise<string> {
  const latest = binder
    .filter((r) => r.sheet_kind === 'character' && !r.in_trash && r.parent)
    .sort((a, b) => (a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0))
    .pop();
  if (latest?.parent) return latest.parent;
  const research = binder.find((r) => r.kind === 'research_root');
  if (!research) throw translate('No suitable parent folder. Select a folder first.');
  const names = new Set(['characters', translate('Characters').toLowerCase()]);
  const folder = binder.find((r) => r.parent === research.id && r.kind === 'folder' && names.has(r.title.trim().toLowerCase()));
  if (folder) return folder.id;
  return (await documentApi.createDocument(research.id, 'folder', translate('Characters'))).id;
}
