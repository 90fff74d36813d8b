// The links written in the item's text and the backlinks to it.
import { useEffect, useState } from 'react';
import { documentApi, organizationApi } from '../api/api';
import type { BinderRow } from '../binder/binderModel';
import { translate } from '../i18n/i18n';
import { UiIcon } from '../ui/UiIcon';

interface LinksInfo {
  outgoing: { title: string; target: string | null }[];
  backlinks: { id: string; title: string; via: string; context: string }[];
}

export function LinksTab({
  documentId,
  title,
  binder,
  reloadToken,
  onError,
  flushEditors,
  onMetaChanged,
  onOpenDocument,
}: {
  documentId: string;
  title: string;
  binder: BinderRow[];
  reloadToken: number;
  onError(text: string): void;
  flushEditors(): Promise<void>;
  onMetaChanged(): void;
  onOpenDocument(id: string): void;
}) {
  const [links, setLinks] = useState<LinksInfo | null>(null);
  // Any row's id, title or modification time changes what links resolve to.
  const binderStamp = binder.map((row) => `${row.id}/${row.title}/${row.modified_at}`).join('|');
  useEffect(() => {
    let live = true;
    void (async () => {
      try {
        await flushEditors();
        const info = (await organizationApi.getLinks(documentId)) as unknown as LinksInfo;
        if (live) setLinks(info);
      } catch (reason) {
        if (live) onError(String(reason));
      }
    })();
    return () => {
      live = false;
    };
  }, [documentId, reloadToken, title, binderStamp]);

  const create = async (linkTitle: string) => {
    const research = binder.find((row) => row.kind === 'research_root');
    if (!research) return;
    try {
      const made = await documentApi.createDocument(research.id, 'research', linkTitle);
      onMetaChanged();
      onOpenDocument(made.id);
    } catch (reason) {
      onError(String(reason));
    }
  };

  if (!links) return <div className="inspector-empty">{translate('Loading links…')}</div>;
  return (
    <div className="inspector-links">
      <h3>{translate('Links in this document')}</h3>
      {links.outgoing.length === 0 ? (
        <p className="inspector-hint">
          {translate('None. Type')} <code>[[</code> {translate('in the text and pick a document to link to it.')}
        </p>
      ) : (
        <ul>
          {links.outgoing.map((link, i) => (
            <li key={i}>
              <UiIcon name="link" size={14} />
              {link.target ? (
                <button type="button" className="link-button" onClick={() => onOpenDocument(link.target!)}>
                  {link.title}
                </button>
              ) : (
                <>
                  <span className="link-missing" title={translate('No document has this title')}>
                    {link.title}
                  </span>
                  <button type="button" className="btn-small" onClick={() => void create(link.title)}>
                    {translate('Create')}
                  </button>
                </>
              )}
            </li>
          ))}
        </ul>
      )}
      <h3>{translate('Backlinks')}</h3>
      {links.backlinks.length === 0 ? (
        <p className="inspector-hint">
          {translate('No document links here yet. Write')} <code>[[{title}]]</code> {translate('in another document.')}
        </p>
      ) : (
        <ul>
          {links.backlinks.map((link) => (
            <li key={`${link.id}:${link.via}`}>
              <button type="button" className="link-button" onClick={() => onOpenDocument(link.id)}>
                {link.title}
              </button>{' '}
              <span className="link-via">{link.via === 'relation' ? 'relationship' : 'link'}</span>
              {link.context && <div className="link-context">{link.context}</div>}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
