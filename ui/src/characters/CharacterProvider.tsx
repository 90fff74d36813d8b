// The project's characters for every view: read again after binder changes
// (once the text saves in flight have settled, so the counts include the
// latest words), and handed to the editor's name marking.
import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { characterApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import { setCharacterNames } from '../editor/aids/characterMarks';
import { translate } from '../i18n/i18n';
import { charactersFolder, createSheetDocument } from '../sheets/sheets';
import type { EditorRegistry } from '../workspace/editorRegistry';
import { chapterOf, cleanName, type CharacterRow } from './characters';

export interface CharacterContextValue {
  characters: CharacterRow[] | null;
  chapter: DocumentSummary | null;
  add(name: string): Promise<boolean>;
  update(args: Record<string, unknown>): Promise<boolean>;
}

const CharacterContext = createContext<CharacterContextValue>({
  characters: null,
  chapter: null,
  add: async () => false,
  update: async () => false,
});

export const useCharacters = () => useContext(CharacterContext);

const REREAD_MS = 300;

export function CharacterProvider({
  binder,
  pushedToken = 0,
  selectedId,
  registry,
  onRefresh,
  onError,
  children,
}: {
  binder: DocumentSummary[];
  /** Moves when a text push is answered: the counts are read again. */
  pushedToken?: number;
  selectedId: string | null;
  registry: EditorRegistry;
  onRefresh: () => Promise<void> | void;
  onError: (text: string) => void;
  children: ReactNode;
}) {
  const [characters, setCharacters] = useState<CharacterRow[] | null>(null);
  const readings = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const latest = useRef({ onError, binder, onRefresh });
  latest.current = { onError, binder, onRefresh };

  const take = (rows: CharacterRow[]) => {
    setCharacters(rows);
    setCharacterNames(rows.map((r) => ({ id: r.id, color: r.color, names: [r.name, ...(r.aliases ?? [])] })));
  };

  useEffect(() => {
    if (!binder.length) return;
    const read = async () => {
      const mine = ++readings.current;
      await registry.settled();
      try {
        const rows = (await characterApi.listCharacters()) as CharacterRow[];
        if (mine === readings.current) take(Array.isArray(rows) ? rows : []);
      } catch (reason) {
        if (mine === readings.current) latest.current.onError(String(reason));
      }
    };
    if (timer.current !== null) clearTimeout(timer.current);
    if (readings.current === 0) void read();
    else timer.current = setTimeout(() => void read(), REREAD_MS);
  }, [binder, registry, pushedToken]);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
      setCharacterNames([]);
    },
    [],
  );

  // While the selection has no chapter (research, a sheet) the last one stays, while it is still there.
  const remembered = useRef<DocumentSummary | null>(null);
  const found = chapterOf(binder, selectedId);
  if (found) remembered.current = found;
  const kept = remembered.current && binder.find((r) => r.id === remembered.current!.id && !r.in_trash);
  const chapter = found ?? kept ?? null;

  const value = useMemo<CharacterContextValue>(
    () => ({
      characters,
      chapter,
      add: async (typed) => {
        const name = cleanName(typed);
        if (!name) return false;
        if ((characters ?? []).some((c) => c.name.toLocaleLowerCase() === name.toLocaleLowerCase())) {
          latest.current.onError(translate('There is already a character called “{name}”.', { name }));
          return false;
        }
        try {
          const parent = await charactersFolder(latest.current.binder);
          await createSheetDocument(latest.current.binder, parent, 'character', name);
          await latest.current.onRefresh();
          return true;
        } catch (reason) {
          latest.current.onError(String(reason));
          return false;
        }
      },
      update: async (args) => {
        try {
          const rows = (await characterApi.updateCharacter(args)) as CharacterRow[];
          if (Array.isArray(rows)) take(rows);
          await latest.current.onRefresh();
          return true;
        } catch (reason) {
          latest.current.onError(String(reason));
          return false;
        }
      },
    }),
    [characters, chapter],
  );
  return <CharacterContext.Provider value={value}>{children}</CharacterContext.Provider>;
}
