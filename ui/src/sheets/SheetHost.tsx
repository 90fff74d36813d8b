// A pane's sheet: shown above the text of a sheet document, each change
// kept at once and sent 500 ms after the last one (with the workspace's one
// flush, so Save right after an edit stores it).
import { useState } from 'react';
import { documentApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import { useDelayedSave } from '../workspace/delayedSave';
import type { EditorRegistry } from '../workspace/editorRegistry';
import { SheetPanel } from './SheetPanel';
import { sheetOf, type Sheet } from './sheets';

export const SHEET_SAVE_MS = 500;

export function SheetHost({
  documentId,
  loadKey,
  stored,
  binder,
  editable,
  registry,
  onError,
  onRefresh,
  onOpenDocument,
}: {
  documentId: string;
  /** Changes when the document is loaded again. */
  loadKey: string;
  stored: unknown;
  binder: DocumentSummary[];
  editable: boolean;
  registry: EditorRegistry;
  onError: (text: string) => void;
  onRefresh: () => void;
  onOpenDocument: (id: string) => void;
}) {
  const [shown, setShown] = useState<{ key: string; sheet: Sheet | null }>({ key: loadKey, sheet: sheetOf(stored) });
  const current = shown.key === loadKey ? shown.sheet : sheetOf(stored);
  const save = useDelayedSave<{ id: string; sheet: Sheet }>(
    registry,
    SHEET_SAVE_MS,
    ({ id, sheet }) =>
      registry.isGone(id)
        ? Promise.resolve()
        : registry.track(id, documentApi.updateDocument({ id, sheet })).catch((reason) => {
            if (registry.isGone(id)) return;
            onError(String(reason));
            // Kept held, sent again with the next flush and reported by Save.
            throw reason;
          }),
    `${documentId}:${loadKey}`,
  );
  if (!current) return null;
  return (
    <SheetPanel
      sheet={current}
      documentId={documentId}
      binder={binder}
      editable={editable}
      onChange={(sheet) => {
        setShown({ key: loadKey, sheet });
        save.schedule({ id: documentId, sheet });
      }}
      onRemove={() => {
        save.cancel();
        setShown({ key: loadKey, sheet: null });
        documentApi.updateDocument({ id: documentId, remove_sheet: true }).then(onRefresh, (reason) => onError(String(reason)));
      }}
      onOpenDocument={onOpenDocument}
    />
  );
}
