// The centre column: the pane toolbar and the primary pane, which follows
// the workspace's selection. The second pane and the format bar join here.
import type { ReactNode } from 'react';
import type { BinderRow } from '../../binder/binderModel';
import { translate } from '../../i18n/i18n';
import { EditorPane, type PaneCallbacks } from './EditorPane';

export function EditorArea({
  binder,
  selectedId,
  onSelect,
  reloadToken,
  readOnly,
  suspended = false,
  toolbarExtra,
  callbacks,
}: {
  binder: BinderRow[];
  selectedId: string | null;
  onSelect: (id: string, kind: string) => void;
  reloadToken: number;
  readOnly: boolean;
  suspended?: boolean;
  toolbarExtra?: ReactNode;
  callbacks: PaneCallbacks;
}) {
  const shown = selectedId && binder.some((row) => row.id === selectedId) ? selectedId : binder.length ? null : selectedId;
  return (
    <div className="editor-area">
      <div className="split-toolbar">
        <span className="split-toolbar-fill" />
        {toolbarExtra}
      </div>
      {suspended ? (
        <p className="pane-empty">{translate('Composition mode is open.')}</p>
      ) : (
        <div className="pane-row">
          <EditorPane
            documentId={shown}
            paneKey="primary"
            binder={binder}
            editable={!readOnly}
            reloadToken={reloadToken}
            onOpenDocument={(_pane, id, kind) => onSelect(id, kind)}
            callbacks={callbacks}
          />
        </div>
      )}
    </div>
  );
}
