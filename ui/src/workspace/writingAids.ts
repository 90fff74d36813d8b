// The workspace's side of the writing aids: spelling on or off from the
// project's setting, the documents a [[link]] may name, and what a
// Ctrl+click on a link opens (or creates in Research).
import { useEffect, useRef } from 'react';
import { documentApi, spellingApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import { isRootKind } from '../binder/binderModel';
import { setSpellingEnabled } from '../editor/aids/spellcheck';
import { setOpenLinkHandler, setWikiLinkTargets } from '../editor/aids/wikiLinks';
import { translate } from '../i18n/i18n';
import type { ProjectState } from './projectState';

export function readSpellingSetting(): Promise<void> {
  return spellingApi.getSpelling().then(
    (info) => setSpellingEnabled((info as { language?: string } | null)?.language !== 'off'),
    () => undefined,
  );
}

export function linkTargetsOf(binder: DocumentSummary[]) {
  return binder
    .filter((row) => !isRootKind(row.kind) && !row.in_trash)
    .map((row) => ({ id: row.id, title: row.title, kind: row.kind, sheet: row.sheet_kind ?? null }));
}

export function useWritingAids(state: ProjectState): void {
  const latest = useRef(state);
  latest.current = state;

  useEffect(() => {
    void readSpellingSetting();
    setOpenLinkHandler(async (title, target) => {
      const current = latest.current;
      if (target) {
        current.selectDoc(target.id, target.kind);
        return;
      }
      if (!window.confirm(translate('No document is called “{title}”. Create it in Research?', { title }))) return;
      const research = current.binder.find((row) => row.kind === 'research_root');
      if (!research) return;
      try {
        const row = await documentApi.createDocument(research.id, 'research', title);
        current.expand(research.id);
        await current.refresh();
        current.selectDoc(row.id, 'research');
      } catch (reason) {
        current.setError(String(reason));
      }
    });
    return () => {
      setOpenLinkHandler(null);
      setWikiLinkTargets([]);
    };
  }, []);

  useEffect(() => setWikiLinkTargets(linkTargetsOf(state.binder)), [state.binder]);
}
