// The tab row above the binder, the list shown while a collection is open,
// and the binder menu's "Add to Collection" entries.
import { useState } from 'react';
import { organizationApi } from '../api/api';
import { isContainerKind, type BinderRow } from '../binder/binderModel';
import { BinderIcon, isKnownIcon } from '../binder/icons';
import { LabelDot, StatusBadge } from '../binder/organization';
import { formatNumber, translate } from '../i18n/i18n';
import { ContextMenu, ContextMenuItem, ContextMenuSeparator, ContextSubmenu } from '../ui/ContextMenu';
import { UiIcon } from '../ui/UiIcon';
import { CollectionDialog } from './CollectionDialog';
import { newCollection, type Collection } from './collectionModel';
import type { CollectionsState } from './useCollections';

export type DialogRequest = { collection: Collection; isNew: boolean } | null;

export function CollectionTabs({
  state,
  onDialog,
  onOpenRelationshipMap,
}: {
  state: CollectionsState;
  onDialog(request: DialogRequest): void;
  onOpenRelationshipMap?: () => void;
}) {
  const [menu, setMenu] = useState<{ x: number; y: number; index: number | null } | null>(null);
  const { collections, active, chooseTab, collectionAction } = state;
  const onBinder = !active && state.activeTab !== 'characters';
  const chosen = menu?.index !== null && menu ? collections[menu.index] : null;
  return (
    <div className="collection-tabs" role="tablist" aria-label={translate('Binder and collections')}>
      <div className="collection-tabs-scroll">
        <button type="button" role="tab" aria-selected={onBinder} className={'collection-tab' + (onBinder ? ' active' : '')} onClick={() => chooseTab(null)}>
          {translate('Binder')}
        </button>
        <button
          type="button"
          role="tab"
          aria-selected={state.activeTab === 'characters'}
          className={'collection-tab' + (state.activeTab === 'characters' ? ' active' : '')}
          onClick={() => chooseTab('characters')}
        >
          {translate('Characters')}
        </button>
        <button type="button" className="collection-tab collection-relations" title={translate('Relationship Map (Ctrl+Shift+G)')} onClick={() => onOpenRelationshipMap?.()}>
          {translate('Relations')}
        </button>
        {collections.map((c, index) => (
          <button
            type="button"
            role="tab"
            key={c.id}
            aria-selected={active?.id === c.id}
            className={'collection-tab' + (active?.id === c.id ? ' active' : '')}
            title={c.kind === 'search' ? translate('{name} (saved search)', { name: c.name }) : c.name}
            onClick={() => chooseTab(c.id)}
            onDoubleClick={() => onDialog({ collection: c, isNew: false })}
            onContextMenu={(event) => {
              event.preventDefault();
              setMenu({ x: event.clientX, y: event.clientY, index });
            }}
          >
            {c.color && <span className="label-dot" style={{ width: 8, height: 8, background: c.color }} />}
            {c.kind === 'search' && <UiIcon name="magnifier" size={11} />}
            <span className="collection-tab-name">{c.name}</span>
          </button>
        ))}
      </div>
      <button
        type="button"
        className="collection-add"
        title={translate('New collection or saved search')}
        aria-label={translate('New collection or saved search')}
        onClick={(event) => {
          const box = event.currentTarget.getBoundingClientRect();
          setMenu({ x: box.left, y: box.bottom + 2, index: null });
        }}
      >
        +
      </button>
      {menu && menu.index === null && (
        <ContextMenu x={menu.x} y={menu.y} rows={2} onClose={() => setMenu(null)} label={translate('New collection or saved search')}>
          <ContextMenuItem label={translate('New Collection…')} onClick={() => onDialog({ collection: newCollection('manual'), isNew: true })} />
          <ContextMenuItem label={translate('New Saved Search…')} icon={<UiIcon name="magnifier" size={14} />} onClick={() => onDialog({ collection: newCollection('search'), isNew: true })} />
        </ContextMenu>
      )}
      {menu && chosen && (
        <ContextMenu x={menu.x} y={menu.y} rows={4} onClose={() => setMenu(null)} label={chosen.name}>
          <ContextMenuItem label={translate('Edit…')} onClick={() => onDialog({ collection: chosen, isNew: false })} />
          <ContextMenuItem label={translate('Move Left')} onClick={() => void collectionAction(organizationApi.moveCollection(chosen.id, Math.max(0, menu.index! - 1)))} />
          <ContextMenuItem label={translate('Move Right')} onClick={() => void collectionAction(organizationApi.moveCollection(chosen.id, menu.index! + 1))} />
          <ContextMenuSeparator />
          <ContextMenuItem
            label={translate('Delete Collection')}
            icon={<UiIcon name="trash" size={14} />}
            onClick={() => {
              if (!window.confirm(translate('Delete the collection “{name}”? The documents in it are not deleted.', { name: chosen.name }))) return;
              if (active?.id === chosen.id) chooseTab(null);
              void collectionAction(organizationApi.deleteCollection(chosen.id));
            }}
          />
        </ContextMenu>
      )}
    </div>
  );
}

export function CollectionDialogHost({ request, state, onClose }: { request: DialogRequest; state: CollectionsState; onClose(): void }) {
  return request ? <CollectionDialog key={request.collection.id} initial={request.collection} isNew={request.isNew} state={state} onClose={onClose} /> : null;
}

export function CollectionList({ state, selectedId, onSelect }: { state: CollectionsState; selectedId: string | null; onSelect(id: string, kind: string): void }) {
  const [menu, setMenu] = useState<{ x: number; y: number; id: string } | null>(null);
  const { active, items, collectionAction } = state;
  if (!active) return null;
  if (!items.length)
    return (
      <div className="collection-empty">
        <em>{active.kind === 'search' ? translate('Nothing matches this search right now.') : translate('Empty. Right-click documents in the binder and choose Add to Collection.')}</em>
      </div>
    );
  return (
    <div className="collection-list" role="list">
      {items.map((row) => (
        <div
          key={row.id}
          role="listitem"
          className={'binder-row collection-row' + (row.id === selectedId ? ' selected' : '')}
          onClick={() => onSelect(row.id, row.kind)}
          onContextMenu={(event) => {
            event.preventDefault();
            if (active.kind === 'manual') setMenu({ x: Math.min(event.clientX, window.innerWidth - 240), y: Math.min(event.clientY, window.innerHeight - 40), id: row.id });
          }}
        >
          {isKnownIcon(row.icon) ? <BinderIcon id={row.icon} size={16} /> : <UiIcon name={isContainerKind(row.kind) ? 'folder' : 'document'} size={16} />}
          <span className="binder-title">{row.title}</span>
          {row.labels[0] && <LabelDot name={row.labels[0]} />}
          {row.status && <StatusBadge name={row.status} compact />}
          {row.word_count > 0 && <span className="binder-words">{translate('{n}w', { n: formatNumber(row.word_count) })}</span>}
        </div>
      ))}
      {menu && (
        <ContextMenu x={menu.x} y={menu.y} rows={1} onClose={() => setMenu(null)} label={active.name}>
          <ContextMenuItem
            label={translate('Remove from “{name}”', { name: active.name })}
            onClick={() => void collectionAction(organizationApi.removeFromCollection(active.id, menu.id))}
          />
        </ContextMenu>
      )}
    </div>
  );
}

/** The "Add to Collection" submenu of a binder row. */
export function AddToCollectionMenu({ row, state, onDialog }: { row: BinderRow; state: CollectionsState; onDialog(request: DialogRequest): void }) {
  const manual = state.collections.filter((c) => c.kind === 'manual');
  return (
    <ContextSubmenu label={translate('Add to Collection')}>
      {manual.map((c) => (
        <ContextMenuItem
          key={c.id}
          label={c.name}
          checked={c.items.includes(row.id)}
          icon={c.color ? <span className="label-dot" style={{ width: 8, height: 8, background: c.color }} /> : undefined}
          onClick={() => void state.collectionAction(organizationApi.addToCollection(c.id, [row.id]))}
        />
      ))}
      {manual.length > 0 && <ContextMenuSeparator />}
      <ContextMenuItem label={translate('New Collection…')} onClick={() => onDialog({ collection: newCollection('manual', [row.id]), isNew: true })} />
    </ContextSubmenu>
  );
}
