// Find and Replace across the project: searches as the user types and
// replaces the ticked matches. Replace works on the result on screen only:
// while a newer search is pending it is unavailable, and it sends the
// options that result was found with, so nothing unseen is replaced.
import { useEffect, useMemo, useRef, useState } from 'react';
import { searchApi } from '../api/api';
import { formatNumber, translate, translatePlural } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';

export const SEARCH_DELAY_MS = 250;
const CONFIRM_ABOVE = 20;

export interface FindOptions {
  query: string;
  regex: boolean;
  case_sensitive: boolean;
  whole_word: boolean;
  in_text: true;
  in_titles: boolean;
  in_synopsis: boolean;
  in_notes: boolean;
  documents: string[];
}

export interface FindMatch {
  id: string;
  document_id: string;
  document_title: string;
  field: string;
  before: string;
  matched: string;
  replacement: string | null;
  after: string;
}

interface FindResult {
  matches: FindMatch[];
  documents: number;
  truncated: boolean;
}

/** A result with the request it answers. */
interface Shown {
  options: FindOptions;
  replacement: string;
  result: FindResult;
}

export const FIND_FIELD_LABELS: Record<string, string> = { text: 'Text', title: 'Title', synopsis: 'Synopsis', notes: 'Notes' };

export function groupMatches(matches: FindMatch[]): { id: string; title: string; matches: FindMatch[] }[] {
  const groups: { id: string; title: string; matches: FindMatch[] }[] = [];
  for (const match of matches) {
    const last = groups[groups.length - 1];
    if (last && last.id === match.document_id) last.matches.push(match);
    else groups.push({ id: match.document_id, title: match.document_title, matches: [match] });
  }
  return groups;
}

const fieldLabel = (field: string) => (field === 'title' ? translate('Title') : field === 'synopsis' ? translate('Synopsis') : field === 'notes' ? translate('Notes') : null);

export function FindReplaceDialog({
  current,
  flushEditors,
  openDocument,
  onReplaced,
  onClose,
  onError,
}: {
  current: { id: string; title: string } | null;
  flushEditors: () => Promise<void>;
  openDocument: (id: string) => void;
  onReplaced: (count: number, documents: string[]) => void;
  onClose: () => void;
  onError: (text: string) => void;
}) {
  const [query, setQuery] = useState('');
  const [replacement, setReplacement] = useState('');
  const [regex, setRegex] = useState(false);
  const [matchCase, setMatchCase] = useState(false);
  const [wholeWord, setWholeWord] = useState(false);
  const [inTitles, setInTitles] = useState(false);
  const [inSynopsis, setInSynopsis] = useState(false);
  const [inNotes, setInNotes] = useState(false);
  const [scope, setScope] = useState<'project' | 'document'>('project');
  const [shown, setShown] = useState<Shown | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [excluded, setExcluded] = useState<Set<string>>(new Set());
  const [busy, setBusy] = useState(false);
  const flushed = useRef(false);
  const generation = useRef(0);

  const options = useMemo<FindOptions>(
    () => ({
      query,
      regex,
      case_sensitive: matchCase,
      whole_word: wholeWord,
      in_text: true,
      in_titles: inTitles,
      in_synopsis: inSynopsis,
      in_notes: inNotes,
      documents: scope === 'document' && current ? [current.id] : [],
    }),
    [query, regex, matchCase, wholeWord, inTitles, inSynopsis, inNotes, scope, current],
  );
  const request = JSON.stringify([options, replacement]);
  const [answered, setAnswered] = useState<string | null>(null);
  const isCurrent = answered === request && shown !== null;

  const search = async (opts: FindOptions, repl: string, key: string) => {
    const mine = ++generation.current;
    if (!flushed.current) {
      flushed.current = true;
      await flushEditors();
    }
    try {
      const result = (await searchApi.findInProject(opts, repl)) as FindResult;
      if (mine !== generation.current) return;
      setShown({ options: opts, replacement: repl, result });
      setError(null);
      setExcluded(new Set());
    } catch (reason) {
      if (mine !== generation.current) return;
      setShown(null);
      setError(String(reason));
    }
    setAnswered(key);
  };

  useEffect(() => {
    generation.current++;
    if (!query) {
      setShown(null);
      setError(null);
      setAnswered(null);
      return;
    }
    const timer = setTimeout(() => void search(options, replacement, request), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [request]);

  const matches = shown?.result.matches ?? [];
  const selectedIds = matches.filter((m) => !excluded.has(m.id)).map((m) => m.id);
  const groups = groupMatches(matches);

  const replace = async () => {
    if (!shown || !isCurrent || busy || !selectedIds.length) return;
    const ids = selectedIds;
    if (ids.length > CONFIRM_ABOVE) {
      const docs = new Set(ids.map((id) => id.split(':')[0])).size;
      if (!window.confirm(translate('Replace {n} matches in {docs} documents?', { n: formatNumber(ids.length), docs: formatNumber(docs) }))) return;
    }
    setBusy(true);
    try {
      await flushEditors();
      const reply = (await searchApi.replaceInProject(shown.options, shown.replacement, ids)) as { replaced: number; documents: string[] };
      onReplaced(reply.replaced, reply.documents);
      await search(shown.options, shown.replacement, JSON.stringify([shown.options, shown.replacement]));
    } catch (reason) {
      onError(String(reason));
    } finally {
      setBusy(false);
    }
  };

  const toggle = (ids: string[], on: boolean) =>
    setExcluded((old) => {
      const next = new Set(old);
      for (const id of ids) (on ? next.delete(id) : next.add(id));
      return next;
    });

  let summary;
  if (error) summary = <span className="find-error">{error}</span>;
  else if (!query) summary = <span className="hint">{translate('Type something to find. The Trash is not searched.')}</span>;
  else if (!shown) summary = <span className="hint">{translate('Searching…')}</span>;
  else if (!matches.length) summary = <span className="hint">{translate('No matches.')}</span>;
  else
    summary = (
      <span className="hint">
        {translatePlural(matches.length, '{n} match', '{n} matches')} {translatePlural(shown.result.documents, 'in {n} document', 'in {n} documents')}
        {shown.result.truncated && <> {translate('(only the first ones are shown)')}</>}
        {' · '}
        {translate('{n} selected', { n: formatNumber(selectedIds.length) })}{' '}
        <button type="button" className="link" onClick={() => setExcluded(new Set())}>
          {translate('Select all')}
        </button>{' '}
        <button type="button" className="link" onClick={() => setExcluded(new Set(matches.map((m) => m.id)))}>
          {translate('Select none')}
        </button>
      </span>
    );

  const check = (label: string, value: boolean, set: (v: boolean) => void) => (
    <label className="find-option">
      <input type="checkbox" checked={value} onChange={(e) => set(e.target.checked)} /> {label}
    </label>
  );

  return (
    <Dialog
      title={translate('Find and Replace')}
      icon="swap"
      className="find-dialog"
      label={translate('Find and Replace')}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          <span className="hint">
            {translate('Each changed document text gets a snapshot first, so you can undo from the Inspector. Titles, synopses and notes get no snapshot.')}
          </span>
          <span className="spacer" />
          <button type="button" onClick={onClose}>
            {translate('Close')}
          </button>
          <button type="button" className="primary" disabled={busy || !isCurrent || !selectedIds.length} onClick={() => void replace()}>
            {selectedIds.length ? translate('Replace {n}', { n: formatNumber(selectedIds.length) }) : translate('Replace')}
          </button>
        </>
      }
    >
      <div className="find-fields">
        <label className="form-field">
          <span className="label">{translate('Find')}</span>
          <input
            autoFocus
            spellCheck={false}
            value={query}
            placeholder={regex ? translate('Regular expression, e.g. \\bsir\\b') : translate('Text to find')}
            onChange={(e) => setQuery(e.target.value)}
          />
        </label>
        <label className="form-field">
          <span className="label">{translate('Replace with')}</span>
          <input
            spellCheck={false}
            value={replacement}
            placeholder={regex ? translate('Replacement; $1 inserts the first group') : translate('Replacement (may be empty)')}
            onChange={(e) => setReplacement(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault();
                void replace();
              }
            }}
          />
        </label>
      </div>
      <div className="find-options">
        {check(translate('Match case'), matchCase, setMatchCase)}
        {check(translate('Whole words'), wholeWord, setWholeWord)}
        {check(translate('Regular expression'), regex, setRegex)}
        <span className="find-sep" />
        <span className="hint">{translate('Also in:')}</span>
        {check(translate('Titles'), inTitles, setInTitles)}
        {check(translate('Synopses'), inSynopsis, setInSynopsis)}
        {check(translate('Notes'), inNotes, setInNotes)}
        <span className="find-sep" />
        <select aria-label={translate('Scope')} value={scope} onChange={(e) => setScope(e.target.value as 'project' | 'document')}>
          <option value="project">{translate('Whole project')}</option>
          <option value="document" disabled={!current}>
            {current?.title ? translate('Only “{title}”', { title: current.title }) : translate('Current document')}
          </option>
        </select>
      </div>
      <div className="find-summary">{summary}</div>
      <div className="find-results">
        {groups.map((group) => {
          const ids = group.matches.map((m) => m.id);
          const allOn = ids.every((id) => !excluded.has(id));
          return (
            <div key={group.id + ids[0]} className="find-group">
              <div className="find-group-head">
                <input type="checkbox" aria-label={translate('Replace in {title}', { title: group.title })} checked={allOn} onChange={(e) => toggle(ids, e.target.checked)} />
                <button type="button" className="link" onClick={() => openDocument(group.id)}>
                  {group.title}
                </button>
                <span className="hint">{formatNumber(group.matches.length)}</span>
              </div>
              {group.matches.map((match) => {
                const on = !excluded.has(match.id);
                const label = fieldLabel(match.field);
                return (
                  <label key={match.id} className={'find-match' + (on ? '' : ' off')}>
                    <input type="checkbox" checked={on} onChange={(e) => toggle([match.id], e.target.checked)} />
                    {label && <span className="find-field">{label}</span>}
                    <span className="find-context">
                      {match.before}
                      <del>{match.matched}</del>
                      {match.replacement !== null && match.replacement !== undefined && <ins>{match.replacement}</ins>}
                      {match.after}
                    </span>
                  </label>
                );
              })}
            </div>
          );
        })}
      </div>
    </Dialog>
  );
}
