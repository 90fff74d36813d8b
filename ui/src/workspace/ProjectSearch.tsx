// The Search Project popup: every keystroke asks the core at once, and only
// the answer to the latest query is shown, however the replies arrive.
import { useCallback, useRef, useState } from 'react';
import { searchApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';

export interface SearchHit {
  document_id: string;
  title: string;
  field: string;
  excerpt?: string;
}

export function useProjectSearch(onError: (text: string) => void) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [hits, setHits] = useState<SearchHit[]>([]);
  const asked = useRef(0);
  const changeQuery = useCallback(
    (text: string) => {
      setQuery(text);
      const ask = ++asked.current;
      if (!text.trim()) {
        setHits([]);
        return;
      }
      searchApi.searchProject(text).then(
        (reply) => ask === asked.current && setHits(reply as unknown as SearchHit[]),
        (reason) => ask === asked.current && onError(String(reason)),
      );
    },
    [onError],
  );
  return { open, setOpen, query, hits, changeQuery };
}

export function ProjectSearchPopup({ search, onOpen }: { search: ReturnType<typeof useProjectSearch>; onOpen(id: string): void }) {
  if (!search.open) return null;
  const close = () => search.setOpen(false);
  return (
    <Dialog
      title={translate('Search Project')}
      icon="magnifier"
      className="search-dialog"
      style={{ minWidth: 520 }}
      onOutside={close}
      footer={
        <button type="button" onClick={close}>
          {translate('Close')}
        </button>
      }
    >
      <input
        autoFocus
        type="text"
        className="search-input"
        value={search.query}
        placeholder={translate('Search titles, content, synopsis, notes…')}
        onChange={(event) => search.changeQuery(event.target.value)}
      />
      <div className="search-results">
        {search.hits.length === 0 && search.query.trim() && <div className="search-empty">{translate('No results.')}</div>}
        {search.hits.map((hit, i) => (
          <button
            type="button"
            key={`${hit.document_id}:${i}`}
            className="search-result"
            onClick={() => {
              close();
              onOpen(hit.document_id);
            }}
          >
            <span>
              <strong>{hit.title}</strong> <span className="search-result-field">{hit.field}</span>
            </span>
            {hit.excerpt && <span className="search-result-excerpt">{hit.excerpt}</span>}
          </button>
        ))}
      </div>
    </Dialog>
  );
}
