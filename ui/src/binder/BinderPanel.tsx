// The binder column: its header, the collection tabs, and one body: the
// Characters panel, the active collection's list, or the tree of the project
// under the three roots; with each row's context menu.
import { useState } from 'react';
import { documentApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { UiIcon } from '../ui/UiIcon';
import { CharactersPanel } from '../characters/CharactersPanel';
import { AddToCollectionMenu, CollectionDialogHost, CollectionList, CollectionTabs, type DialogRequest } from '../collections/CollectionTabs';
import { useCollections } from '../collections/useCollections';
import { BinderContextMenu, type RowMenuActions } from './BinderContextMenu';
import { BinderTree, type BinderTreeProps } from './BinderTree';
import { parentForNew, type BinderRow } from './binderModel';

/** The tree's own props, less what the panel keeps itself (renaming, the row menu). */
export interface BinderPanelProps extends Omit<BinderTreeProps, 'renaming' | 'onRename' | 'onMenu'> {
  /** Opens the relationship map on a character. */
  onOpenMap?: (characterId: string) => void;
  /** The tab row's Relations button: the relationship map with no focus. */
  onOpenRelationshipMap?: () => void;
}

export function BinderPanel(props: BinderPanelProps) {
  const { binder, selectedId, expanded, registry, onSelect, onToggle, onExpand, onOpen, onRefresh, onError, onOpenMap } = props;
  const collections = useCollections(binder, onError);
  const [collectionDialog, setCollectionDialog] = useState<DialogRequest>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; row: BinderRow } | null>(null);

  const fail = (reason: unknown) => onError(String(reason));

  const create = async (kind: 'document' | 'folder') => {
    const parent = parentForNew(binder, selectedId);
    if (!parent) {
      onError(translate('No suitable parent folder. Select a folder first.'));
      return;
    }
    try {
      await documentApi.createDocument(parent, kind);
      await onRefresh();
    } catch (reason) {
      fail(reason);
    }
  };

  const menuActions: RowMenuActions = {
    registry,
    binder,
    onRefresh,
    onError,
    onExpand,
    onRename: (id) => setRenaming(id),
    onSelect: (id, kind) => onSelect(id, kind),
  };

  return (
    <div className="binder-root">
      <CollectionTabs state={collections} onDialog={setCollectionDialog} onOpenRelationshipMap={props.onOpenRelationshipMap} />
      <div className="binder-header">
        <span className="binder-header-title">{translate('Binder')}</span>
        <button type="button" className="binder-header-btn" title={translate('New Document')} aria-label={translate('New Document')} onClick={() => void create('document')}>
          <UiIcon name="document" size={14} />
        </button>
        <button type="button" className="binder-header-btn" title={translate('New Folder')} aria-label={translate('New Folder')} onClick={() => void create('folder')}>
          <UiIcon name="folder" size={14} />
        </button>
        <button type="button" className="binder-header-btn" title={translate('Refresh')} aria-label={translate('Refresh')} onClick={() => void onRefresh()}>
          <UiIcon name="refresh" size={14} />
        </button>
      </div>
      {collections.activeTab === 'characters' ? (
        <CharactersPanel binder={binder} onOpenDocument={(id, kind) => onSelect(id, kind)} onOpenMap={onOpenMap} onRefresh={onRefresh} onError={onError} />
      ) : collections.active ? (
        <CollectionList state={collections} selectedId={selectedId} onSelect={onSelect} />
      ) : (
        <BinderTree
          binder={binder}
          selectedId={selectedId}
          expanded={expanded}
          registry={registry}
          renaming={renaming}
          onRename={setRenaming}
          onMenu={(x, y, row) => setMenu({ x, y, row })}
          onSelect={onSelect}
          onToggle={onToggle}
          onExpand={onExpand}
          onOpen={onOpen}
          onRefresh={onRefresh}
          onError={onError}
        />
      )}
      {menu && (
        <BinderContextMenu
          x={menu.x}
          y={menu.y}
          row={menu.row}
          actions={menuActions}
          onClose={() => setMenu(null)}
          extra={<AddToCollectionMenu row={menu.row} state={collections} onDialog={setCollectionDialog} />}
        />
      )}
      <CollectionDialogHost request={collectionDialog} state={collections} onClose={() => setCollectionDialog(null)} />
    </div>
  );
}
