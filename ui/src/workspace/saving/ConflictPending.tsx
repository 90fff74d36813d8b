// Stands where the merge dialog will: until the core can compare and merge
// two versions, a change made on another computer is reported as the core
// words it and the pending step is abandoned.
import { useEffect } from 'react';
import { EXTERNAL_CHANGE_ERROR } from '../../api/api';

export function ConflictPending({ onDone, onError }: { onDone: (ok: boolean) => Promise<void>; onError: (text: string) => void }) {
  useEffect(() => {
    onError(EXTERNAL_CHANGE_ERROR);
    void onDone(false);
  }, []);
  return null;
}
