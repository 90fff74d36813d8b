// The map's data holder for one open map view, over the core's two map
// commands: loaded when the view opens and again when the reload token
// moves, flushed when the page hides and when the view goes.
import { useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import { relationshipMapApi } from '../../api/api';
import { MapStore } from './mapStore';
import type { MapData } from './types';

export function useMapData({
  readOnly,
  reloadToken,
  onSaved,
  onError,
}: {
  readOnly: boolean;
  reloadToken: number;
  onSaved: () => void;
  onError: (text: string) => void;
}): { store: MapStore; data: MapData | null } {
  const latest = useRef({ onSaved, onError });
  latest.current = { onSaved, onError };
  const store = useMemo(
    () =>
      new MapStore(
        {
          load: async () => (await relationshipMapApi.getRelationshipMap()) as unknown as MapData,
          save: (data) => relationshipMapApi.saveRelationshipMap({ map: data.map as never, relationships: data.relationships as never }),
        },
        { readOnly, onSaved: () => latest.current.onSaved(), onError: (text) => latest.current.onError(text) },
      ),
    [],
  );
  store.setOptions({ readOnly, onSaved: () => latest.current.onSaved(), onError: (text) => latest.current.onError(text) });
  useSyncExternalStore(store.subscribe, store.getVersion);

  useEffect(() => {
    void store.load();
  }, [store, reloadToken]);

  useEffect(() => {
    const hide = () => void store.flush().catch(() => undefined);
    window.addEventListener('pagehide', hide);
    return () => {
      window.removeEventListener('pagehide', hide);
      hide();
      store.dispose();
    };
  }, [store]);

  return { store, data: store.data };
}
