import { useCallback, useState, type ReactNode } from 'react';
import { startApi, syncApi } from '../api/api';
import type { OpenCheck, OpenedProject } from '../api/types';
import { translate } from '../i18n/i18n';
import { OpenElsewhereDialog } from './OpenElsewhereDialog';

interface Pending {
  path: string;
  check: OpenCheck;
}

export function useProjectOpener({
  onOpened,
  onError,
  onCancel,
}: {
  onOpened: (project: OpenedProject) => void;
  onError: (text: string) => void;
  onCancel: () => void;
}): { request: (path: string) => void; dialog: ReactNode } {
  const [pending, setPending] = useState<Pending | null>(null);

  const fail = useCallback(
    (reason: unknown) => onError(translate('Failed to open project: {error}', { error: String(reason) })),
    [onError],
  );

  const open = useCallback(
    (path: string, readOnly: boolean) => {
      setPending(null);
      startApi.openProjectAtPath(path, readOnly).then(onOpened, fail);
    },
    [onOpened, fail],
  );

  const request = useCallback(
    (path: string) => {
      syncApi.checkProjectOpen(path).then((check) => {
        if (check.status === 'open_elsewhere' || check.status === 'syncing') setPending({ path, check });
        else open(path, false);
      }, fail);
    },
    [open, fail],
  );

  const dialog = pending ? (
    <OpenElsewhereDialog
      path={pending.path}
      check={pending.check}
      onOpen={(readOnly) => open(pending.path, readOnly)}
      onCancel={() => {
        setPending(null);
        onCancel();
      }}
    />
  ) : null;

  return { request, dialog };
}
