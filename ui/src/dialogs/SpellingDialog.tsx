// The project's spelling language and personal dictionary. Every change
// takes effect at once in the project.
import { useEffect, useState } from 'react';
import { spellingApi } from '../api/api';
import { formatNumber, translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';

export interface SpellingInfo {
  language: string;
  dictionary: string[];
}

export const SPELLING_LANGUAGES: { id: string; label: string }[] = [
  { id: 'es', label: 'Español' },
  { id: 'en', label: 'English' },
  { id: 'es,en', label: 'Español + English' },
  { id: 'off', label: 'Off (no spell checking)' },
];

const FILTER_FROM = 9;

export function SpellingDialog({ onClose, onError, onChanged }: { onClose: () => void; onError: (text: string) => void; onChanged: (info: SpellingInfo) => void }) {
  const [info, setInfo] = useState<SpellingInfo | null>(null);
  const [word, setWord] = useState('');
  const [filter, setFilter] = useState('');

  useEffect(() => {
    let live = true;
    spellingApi.getSpelling().then(
      (reply) => live && setInfo(reply as SpellingInfo),
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [onError]);

  const run = (command: Promise<unknown>) =>
    command.then(
      (reply) => {
        setInfo(reply as SpellingInfo);
        onChanged(reply as SpellingInfo);
      },
      (reason) => onError(String(reason)),
    );

  let body;
  if (!info) body = <div className="hint">{translate('Loading…')}</div>;
  else {
    const wanted = filter.toLowerCase();
    const words = info.dictionary.filter((w) => w.toLowerCase().includes(wanted));
    body = (
      <>
        <label className="form-field">
          <span className="label">{translate('Check spelling in')}</span>
          <select value={info.language} onChange={(e) => void run(spellingApi.setSpellLanguage(e.target.value))}>
            {!SPELLING_LANGUAGES.some((l) => l.id === info.language) && <option value={info.language}>{info.language}</option>}
            {SPELLING_LANGUAGES.map((l) => (
              <option key={l.id} value={l.id}>
                {translate(l.label)}
              </option>
            ))}
          </select>
        </label>
        <p className="hint">
          {translate('With both languages, a word counts as correct when either dictionary knows it. Right-click an underlined word for suggestions.')}
        </p>
        <h3 className="stats-heading">{translate('Personal dictionary ({n})', { n: formatNumber(info.dictionary.length) })}</h3>
        <form
          className="spelling-add"
          onSubmit={(e) => {
            e.preventDefault();
            const trimmed = word.trim();
            if (!trimmed) return;
            setWord('');
            void run(spellingApi.addToDictionary(trimmed));
          }}
        >
          <input
            autoFocus
            spellCheck={false}
            value={word}
            aria-label={translate('Add a word (names, places, invented terms…)')}
            placeholder={translate('Add a word (names, places, invented terms…)')}
            onChange={(e) => setWord(e.target.value)}
          />
          <button type="submit" disabled={!word.trim()}>
            {translate('Add')}
          </button>
        </form>
        {info.dictionary.length >= FILTER_FROM && (
          <input value={filter} aria-label={translate('Filter…')} placeholder={translate('Filter…')} onChange={(e) => setFilter(e.target.value)} />
        )}
        <ul className="spelling-words">
          {words.map((w) => (
            <li key={w}>
              <span>{w}</span>
              <button type="button" className="link" onClick={() => void run(spellingApi.removeFromDictionary(w))}>
                {translate('Remove')}
              </button>
            </li>
          ))}
          {!words.length && <li className="hint">{info.dictionary.length ? translate('No words match.') : translate('No words yet.')}</li>}
        </ul>
      </>
    );
  }

  return (
    <Dialog
      title={translate('Spelling')}
      icon="check"
      className="spelling-dialog"
      label={translate('Spelling')}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <button type="button" className="primary" onClick={onClose}>
          {translate('Done')}
        </button>
      }
    >
      {body}
    </Dialog>
  );
}
