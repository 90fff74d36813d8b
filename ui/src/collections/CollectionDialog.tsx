// Creates or edits a manual collection or a saved search.
import { useState } from 'react';
import { organizationApi } from '../api/api';
import { useOrganization } from '../binder/organization';
import { translate, translatePlural } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { defaultName, type Collection, type CollectionQuery } from './collectionModel';
import type { CollectionsState } from './useCollections';

const NO_COLOUR = '#9a948a';

export function CollectionDialog({ initial, isNew, state, onClose }: { initial: Collection; isNew: boolean; state: CollectionsState; onClose(): void }) {
  const [draft, setDraft] = useState<Collection>(() => structuredClone(initial));
  const { labels, statuses } = useOrganization();
  const search = draft.kind === 'search';
  const setQuery = (change: Partial<CollectionQuery>) => setDraft((d) => ({ ...d, query: { ...d.query, ...change } }));
  const title = search ? (isNew ? translate('New Saved Search') : translate('Edit Saved Search')) : isNew ? translate('New Collection') : translate('Edit Collection');

  const submit = async () => {
    const record = { ...draft, name: draft.name.trim() || defaultName(draft) };
    if (await state.collectionAction(organizationApi.saveCollection(record as unknown as Parameters<typeof organizationApi.saveCollection>[0]))) {
      state.chooseTab(record.id);
      onClose();
    }
  };

  const definitionSelect = (value: string, defs: { name: string; color: string }[], onChange: (v: string) => void, label: string) => (
    <label className="form-row">
      <span>{label}</span>
      <select value={value} onChange={(event) => onChange(event.target.value)}>
        <option value="">{translate('Any')}</option>
        {defs.map((def) => (
          <option key={def.name} value={def.name} style={{ color: def.color }}>
            {'● ' + def.name}
          </option>
        ))}
      </select>
    </label>
  );

  return (
    <Dialog
      title={title}
      className="collection-dialog"
      style={{ width: 520 }}
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          <button type="button" onClick={onClose}>
            {translate('Cancel')}
          </button>
          <button type="button" className="btn-primary" onClick={() => void submit()}>
            {isNew ? translate('Create') : translate('Save')}
          </button>
        </>
      }
    >
      <form
        className="collection-form"
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <label className="form-row">
          <span>{translate('Name')}</span>
          <input autoFocus type="text" value={draft.name} placeholder={defaultName(draft)} onChange={(event) => setDraft({ ...draft, name: event.target.value })} />
        </label>
        <label className="form-row">
          <span>{translate('Tab colour')}</span>
          <input type="color" value={draft.color || NO_COLOUR} onChange={(event) => setDraft({ ...draft, color: event.target.value })} />
          {draft.color && (
            <button type="button" className="link-button" onClick={() => setDraft({ ...draft, color: '' })}>
              {translate('None')}
            </button>
          )}
        </label>
        {!search ? (
          <p className="hint">
            {translate('Add documents from the binder: right-click one and choose Add to Collection.')}
            {draft.items.length > 0 && ' ' + translatePlural(draft.items.length, 'It holds {n} document.', 'It holds {n} documents.')}
          </p>
        ) : (
          <>
            <p className="hint">{translate('Shows every document that matches all the filled-in criteria, always up to date.')}</p>
            <label className="form-row">
              <span>{translate('Containing the words')}</span>
              <input type="text" value={draft.query.text} placeholder={translate('In the title, synopsis, notes or text')} onChange={(event) => setQuery({ text: event.target.value })} />
            </label>
            {definitionSelect(draft.query.status, statuses, (status) => setQuery({ status }), translate('Status'))}
            {definitionSelect(draft.query.label, labels, (label) => setQuery({ label }), translate('Label'))}
            <label className="form-row">
              <span>{translate('Keyword')}</span>
              <input type="text" value={draft.query.keyword} onChange={(event) => setQuery({ keyword: event.target.value })} />
            </label>
            <label className="form-row">
              <span>{translate('Sheets')}</span>
              <select value={draft.query.sheet} onChange={(event) => setQuery({ sheet: event.target.value as CollectionQuery['sheet'] })}>
                <option value="">{translate('Any document')}</option>
                <option value="character">{translate('Character sheets')}</option>
                <option value="place">{translate('Place sheets')}</option>
                <option value="any">{translate('Any sheet')}</option>
              </select>
            </label>
            <label className="form-row">
              <span>{translate('Look in')}</span>
              <select value={draft.query.scope} onChange={(event) => setQuery({ scope: event.target.value as CollectionQuery['scope'] })}>
                <option value="manuscript">{translate('The manuscript')}</option>
                <option value="research">{translate('Research')}</option>
                <option value="all">{translate('The whole project')}</option>
              </select>
            </label>
            <label className="form-check">
              <input type="checkbox" checked={draft.query.documents_only} onChange={(event) => setQuery({ documents_only: event.target.checked })} />
              {translate('Documents only (leave folders out)')}
            </label>
          </>
        )}
      </form>
    </Dialog>
  );
}
