// Which actions the current selection rules out.
import { isRootKind, type BinderRow } from '../../binder/binderModel';

export function editorAvailable(selectedId: string | null, selectedKind: string | null): boolean {
  return !!selectedId && (selectedKind === 'document' || selectedKind === 'research');
}

export function disabledActions(selectedId: string | null, row: BinderRow | undefined, hasEditor: boolean): Set<string> {
  const off = new Set<string>();
  // The editing entries, and the menu entries that act on the text.
  if (!hasEditor) for (const id of ['undo', 'redo', 'cut', 'copy', 'paste', 'select-all', 'add-comment', 'join-lines']) off.add(id);
  const none = !selectedId;
  const root = isRootKind(row?.kind);
  const trashed = !!row?.in_trash;
  if (none || root || !trashed) off.add('restore');
  if (none || root || trashed) off.add('move-to-trash');
  if (none || root) for (const id of ['delete-permanently', 'duplicate', 'rename']) off.add(id);
  if (none || trashed) off.add('composition-mode');
  if (!row || row.kind === 'folder' || root) off.add('take-snapshot');
  return off;
}
