import { useCallback, useState, type ReactNode } from 'react';
import { startApi, syncApi } from '../api/api';
import type { OpenCheck, OpenedProject } from '../api/types';
import { translate } from '../i18n/i18n';
import { OpenElsewhereDialog } from './OpenElsewhereDialog';

interface Pending {
  path: string;
  check: OpenCheck;
  then?: () => void;
}

export function useProjectOpener({
  onOpened,
  onError,
  onCancel,
}: {
  onOpened: (project: OpenedProject) => void;
  onError: (text: string) => void;
  onCancel: () => void;
}): { request: (path: string, then?: () => void) => void; dialog: ReactNode } {
  const [pending, setPending] = useState<Pending | null>(null);

  const fail = useCallback(
    (reason: unknown) => onError(translate('Failed to open project: {error}', { error: String(reason) })),
    [onError],
  );

  // `then` runs once the project has opened, before the opened handler.
  const open = useCallback(
    (path: string, readOnly: boolean, then?: () => void) => {
      setPending(null);
      startApi.openProjectAtPath(path, readOnly).then((project) => {
        then?.();
        onOpened(project);
      }, fail);
    },
    [onOpened, fail],
  );

  const request = useCallback(
    (path: string, then?: () => void) => {
      syncApi.checkProjectOpen(path).then((check) => {
        if (check.status === 'ok') open(path, false, then);
        else setPending({ path, check, then });
      }, fail);
    },
    [open, fail],
  );

  const dialog = pending ? (
    <OpenElsewhereDialog
      path={pending.path}
      check={pending.check}
      onOpen={(readOnly) => open(pending.path, readOnly, pending.then)}
      onCancel={() => {
        setPending(null);
        onCancel();
      }}
    />
  ) : null;

  return { request, dialog };
}
