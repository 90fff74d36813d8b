// The conflict items the core describes, as the merge dialog shows them:
// where each changed, what happens to it, which members differ, and the
// choices sent back.
import { translate } from '../../i18n/i18n';
import { deviceLabel } from '../../start/timeFormat';

export type ChangeKind = 'local_only' | 'remote_only' | 'both';
export type MergeChoice = 'local' | 'remote' | 'both';

export interface MemberChange {
  member: string;
  change: ChangeKind;
}

export interface ConflictItem {
  id: string;
  title: string;
  change: ChangeKind;
  suggested: 'local' | 'remote';
  local_deleted: boolean;
  remote_deleted: boolean;
  comparable: boolean;
  /** Every member that differs; empty for one-sided documents and project-level parts. */
  members?: MemberChange[];
}

export interface SyncConflict {
  device_name: string;
  copy_name: string | null;
  items: ConflictItem[];
}

export interface DiffChunk {
  kind: 'equal' | 'insert' | 'delete';
  text: string;
}

export interface MemberDiff {
  member: string;
  chunks: DiffChunk[];
  words_added: number;
  words_removed: number;
}

export interface ConflictDiff {
  chunks: DiffChunk[];
  words_added: number;
  words_removed: number;
  members?: MemberDiff[];
}

/** The refusal of choices made on a description that later edits overtook. */
export const CHANGED_SINCE_COMPARED = 'the project changed after the two versions were compared; compare them again';

/** The other side: the copy's file name, else the device, else "another computer". */
export function otherSideLabel(conflict: Pick<SyncConflict, 'device_name' | 'copy_name'> | null): string {
  return conflict?.copy_name || deviceLabel(conflict?.device_name);
}

/** The project-level parts, which the core sends with English titles. */
export function projectPartTitle(id: string): string | null {
  switch (id) {
    case 'project_settings':
      return translate('Project name, author and settings');
    case 'collections':
      return translate('Collections');
    case 'timeline':
      return translate('Timeline');
    case 'relationship_map':
      return translate('Relationship map');
    default:
      return null;
  }
}

export function itemTitle(item: ConflictItem): string {
  return projectPartTitle(item.id) ?? (item.title || translate('Untitled'));
}

export function whereLabel(item: ConflictItem, device: string): string {
  if (item.change === 'local_only') return item.local_deleted ? translate('deleted here') : translate('only here');
  if (item.change === 'remote_only') return item.remote_deleted ? translate('deleted on {device}', { device }) : translate('only on {device}', { device });
  if (item.local_deleted) return translate('deleted here, changed on {device}', { device });
  if (item.remote_deleted) return translate('changed here, deleted on {device}', { device });
  return translate('on both');
}

/** What happens to an item the core decides by itself; null for one that asks for a choice. */
export function resultLabel(item: ConflictItem): string | null {
  if (item.change === 'local_only') return item.local_deleted ? translate('stays deleted') : translate('kept');
  if (item.change === 'remote_only') return item.remote_deleted ? translate('deleted') : translate('added');
  return null;
}

export function memberName(member: string): string {
  switch (member) {
    case 'text':
      return translate('Text');
    case 'title':
      return translate('Title');
    case 'synopsis':
      return translate('Synopsis');
    case 'notes':
      return translate('Notes');
    case 'comments':
      return translate('Comments');
    case 'attachments':
      return translate('Images');
    case 'labels':
      return translate('Label and keywords');
    case 'status':
      return translate('Status');
    case 'card_title':
      return translate('Card title');
    case 'icon':
      return translate('Icon');
    case 'place':
      return translate('Place in the binder');
    case 'kind':
      return translate('Kind');
    case 'word_goal':
      return translate('Word goal');
    case 'sheet':
      return translate('Sheet');
    case 'character':
      return translate('Character profile');
    case 'card_pos':
      return translate('Card position');
    default:
      return member;
  }
}

/** One differing member of a document, and where it changed. */
export function memberLabel(change: MemberChange, device: string): string {
  const name = memberName(change.member);
  if (change.change === 'local_only') return translate('{member} (changed here)', { member: name });
  if (change.change === 'remote_only') return translate('{member} (changed on {device})', { member: name, device });
  return translate('{member} (changed on both)', { member: name });
}

/** Whether "Keep both" may be offered: only the core can keep a text twice. */
export const canKeepBoth = (item: ConflictItem) => item.comparable;

/**
 * The starting choice of every item that asks for one: the one the writer
 * made before the items were described again, while it still fits, else the
 * core's suggestion.
 */
export function initialChoices(items: ConflictItem[], previous: Record<string, MergeChoice> = {}): Record<string, MergeChoice> {
  const choices: Record<string, MergeChoice> = {};
  for (const item of items) {
    if (item.change !== 'both') continue;
    const before = previous[item.id];
    choices[item.id] = before && (before !== 'both' || canKeepBoth(item)) ? before : item.suggested;
  }
  return choices;
}

/** The choices sent: one per item changed on both sides. */
export function choicesToSend(items: ConflictItem[], choices: Record<string, MergeChoice>): Record<string, MergeChoice> {
  const sent: Record<string, MergeChoice> = {};
  for (const item of items) if (item.change === 'both') sent[item.id] = choices[item.id] ?? item.suggested;
  return sent;
}

/** Whether a comparison shows anything: the text's chunks, or any other member. */
export const textDiffers = (diff: ConflictDiff) => diff.chunks.some((chunk) => chunk.kind !== 'equal');
