import { useEffect, useState } from 'react';
import { startApi } from '../api/api';

/** Whether a project file of that name exists in the folder; late replies are dropped. */
export function useExistsCheck(folder: string, name: string, enabled = true): boolean {
  const [exists, setExists] = useState(false);
  useEffect(() => {
    const directory = folder.trim();
    const trimmed = name.trim();
    setExists(false);
    if (!enabled || !directory || !trimmed) return;
    let current = true;
    startApi.projectPathExists(directory, trimmed).then(
      (value) => current && setExists(value === true),
      () => current && setExists(false),
    );
    return () => {
      current = false;
    };
  }, [folder, name, enabled]);
  return exists;
}
