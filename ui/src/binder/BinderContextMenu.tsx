// The menu of a binder row: what can be made under it, done with it, or
// given as its icon, by what the row is and where it lies.
import type { ReactNode } from 'react';
import { documentApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { ContextMenu, ContextMenuItem, ContextMenuSeparator, ContextSubmenu } from '../ui/ContextMenu';
import { UiIcon } from '../ui/UiIcon';
import type { EditorRegistry } from '../workspace/editorRegistry';
import { isContainerKind, isRootKind, subtreeIds, type BinderRow } from './binderModel';
import { BinderIcon, iconMenu } from './icons';
import { addSheet, createSheetDocument, sheetItemKind, type SheetKind } from '../sheets/sheets';

export interface RowMenuActions {
  registry: EditorRegistry;
  binder: BinderRow[];
  onRefresh: () => Promise<void>;
  onError: (text: string) => void;
  onExpand: (id: string) => void;
  onRename: (id: string) => void;
  onSelect?: (id: string, kind: string) => void;
}

type Entry = { label: string; icon?: ReactNode; run: () => Promise<unknown> | void } | { submenu: ReactNode; label: string } | '-';

/** The entries that fit a row, in the menu's order, separators only between groups. */
export function rowMenuEntries(row: BinderRow, actions: RowMenuActions): Entry[] {
  const { registry, binder, onRefresh, onExpand, onRename } = actions;
  const trashed = row.in_trash;
  const container = isContainerKind(row.kind);
  const root = isRootKind(row.kind);
  const create = (kind: 'document' | 'folder') => async () => {
    await documentApi.createDocument(row.id, kind);
    onExpand(row.id);
    await onRefresh();
  };
  const createSheet = (kind: SheetKind) => async () => {
    const id = await createSheetDocument(binder, row.id, kind);
    onExpand(row.id);
    await onRefresh();
    actions.onSelect?.(id, sheetItemKind(binder, row.id));
  };
  const runSheet = (kind: SheetKind) => {
    addSheet(row, kind)
      .then(async () => {
        await onRefresh();
        actions.onSelect?.(row.id, row.kind);
      })
      .catch((reason) => actions.onError(String(reason)));
  };
  const entries: Entry[] = [];
  if (!trashed && !container) entries.push({ label: translate('New Subdocument'), icon: <UiIcon name="document" size={14} />, run: create('document') }, '-');
  if (!trashed && container && row.kind !== 'trash_root') {
    entries.push(
      { label: translate('New Document'), icon: <UiIcon name="document" size={14} />, run: create('document') },
      { label: translate('New Folder'), icon: <UiIcon name="folder" size={14} />, run: create('folder') },
      { label: translate('New Character Sheet'), icon: <BinderIcon id="character:sheet" size={14} />, run: createSheet('character') },
      { label: translate('New Place Sheet'), icon: <BinderIcon id="location:sheet" size={14} />, run: createSheet('place') },
      '-',
    );
  }
  if (!trashed && !container && !row.sheet_kind) {
    entries.push({
      label: translate('Add Sheet'),
      submenu: (
        <>
          <ContextMenuItem label={translate('Character Sheet')} icon={<BinderIcon id="character:sheet" size={16} />} onClick={() => runSheet('character')} />
          <ContextMenuItem label={translate('Place Sheet')} icon={<BinderIcon id="location:sheet" size={16} />} onClick={() => runSheet('place')} />
        </>
      ),
    });
  }
  if (!trashed && !root) {
    entries.push(
      { label: translate('Rename'), run: () => onRename(row.id) },
      {
        label: translate('Duplicate'),
        run: async () => {
          await registry.flushAll();
          await documentApi.duplicateDocument(row.id);
          await onRefresh();
        },
      },
      {
        label: translate('Move to Trash'),
        icon: <UiIcon name="trash" size={14} />,
        run: async () => {
          await documentApi.moveToTrash(row.id);
          await onRefresh();
        },
      },
    );
  }
  if (!trashed && row.kind !== 'trash_root') entries.push('-', { label: translate('Change Icon'), submenu: <IconChoices row={row} actions={actions} /> });
  if (trashed && row.kind !== 'trash_root') {
    entries.push(
      {
        label: translate('Restore'),
        run: async () => {
          await documentApi.restoreFromTrash(row.id);
          await onRefresh();
        },
      },
      {
        label: translate('Delete Permanently'),
        run: async () => {
          if (!window.confirm(translate('Delete permanently? This cannot be undone.'))) return;
          await registry.purge(subtreeIds(binder, row.id), () => documentApi.purgeDocument(row.id));
          await onRefresh();
        },
      },
    );
  }
  if (row.kind === 'trash_root') {
    entries.push({
      label: translate('Empty Trash'),
      icon: <UiIcon name="trash" size={14} />,
      run: async () => {
        if (!window.confirm(translate('Empty the Trash? All items will be permanently deleted.'))) return;
        const ids = binder.filter((r) => r.in_trash && r.kind !== 'trash_root').map((r) => r.id);
        await registry.purge(ids, () => documentApi.emptyTrash());
        await onRefresh();
      },
    });
  }
  const tidy: Entry[] = [];
  for (const entry of entries) {
    if (entry === '-' && (tidy.length === 0 || tidy[tidy.length - 1] === '-')) continue;
    tidy.push(entry);
  }
  while (tidy[tidy.length - 1] === '-') tidy.pop();
  return tidy;
}

function IconChoices({ row, actions }: { row: BinderRow; actions: RowMenuActions }) {
  const { groups, singles } = iconMenu();
  const choose = (icon: string) => () =>
    void documentApi
      .updateDocument({ id: row.id, icon })
      .then(() => actions.onRefresh())
      .catch((reason) => actions.onError(String(reason)));
  const item = (id: string, label: string) => (
    <ContextMenuItem key={id} label={translate(label)} icon={<BinderIcon id={id} size={16} />} checked={row.icon === id} onClick={choose(id)} />
  );
  return (
    <>
      <ContextMenuItem label={translate('Reset Icon to Default')} checked={!row.icon} onClick={choose('')} />
      <ContextMenuSeparator />
      {groups.map((group) => (
        <ContextSubmenu key={group.label} label={translate(group.label)} icon={<BinderIcon id={group.items[0].id} size={16} />}>
          {group.items.map((choice) => item(choice.id, choice.label))}
        </ContextSubmenu>
      ))}
      <ContextMenuSeparator />
      {singles.map((choice) => item(choice.id, choice.label))}
    </>
  );
}

export function BinderContextMenu({
  x,
  y,
  row,
  actions,
  onClose,
  extra,
}: {
  x: number;
  y: number;
  row: BinderRow;
  actions: RowMenuActions;
  onClose: () => void;
  /** Entries other parts add at the end (the collections' submenu). */
  extra?: ReactNode;
}) {
  const entries = rowMenuEntries(row, actions);
  if (!entries.length) return null;
  return (
    <ContextMenu x={x} y={y} rows={entries.length + (extra ? 2 : 0)} onClose={onClose} label={translate('Binder')}>
      {entries.map((entry, i) =>
        entry === '-' ? (
          <ContextMenuSeparator key={`sep-${i}`} />
        ) : 'submenu' in entry ? (
          <ContextSubmenu key={entry.label} label={entry.label} icon={<UiIcon name="picture" size={14} />}>
            {entry.submenu}
          </ContextSubmenu>
        ) : (
          <ContextMenuItem
            key={entry.label}
            label={entry.label}
            icon={entry.icon}
            onClick={() => {
              Promise.resolve()
                .then(entry.run)
                .catch((reason) => actions.onError(String(reason)));
            }}
          />
        ),
      )}
      {extra && (
        <>
          <ContextMenuSeparator />
          {extra}
        </>
      )}
    </ContextMenu>
  );
}
