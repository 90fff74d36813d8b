// The sheet above a sheet document's text: its named fields, its
// relationships to other items, and (for characters) the relationships
// other sheets hold towards it.
import { useEffect, useState } from 'react';
import { relationshipMapApi } from '../api/api';
import type { DocumentSummary } from '../api/types';
import { displayTitle, isRootKind } from '../binder/binderModel';
import { BinderIcon } from '../binder/icons';
import { readFlag, writeFlag } from './sheetOpen';
import { translate } from '../i18n/i18n';
import type { Sheet, SheetField, SheetRelation } from './sheets';

export function valueLines(value: string): number {
  return Math.min(6, Math.max(1, value.split('\n').length, Math.ceil([...value].length / 60)));
}

interface Relationship {
  id: string;
  from: string;
  to: string;
  label?: string;
  back?: string;
  mutual?: boolean;
  kind?: string;
  color?: string;
}

export function SheetRelations({
  documentId,
  relations,
  binder,
  onOpenDocument,
}: {
  documentId: string;
  relations: SheetRelation[];
  binder: DocumentSummary[];
  onOpenDocument: (id: string) => void;
}) {
  const [all, setAll] = useState<Relationship[]>([]);
  const key = JSON.stringify(relations);
  useEffect(() => {
    let live = true;
    relationshipMapApi.listRelationships().then(
      (list) => live && setAll(Array.isArray(list) ? (list as Relationship[]) : []),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [documentId, key]);
  const rows = all.filter((r) => r.to === documentId && binder.some((b) => b.id === r.from));
  if (!rows.length) return null;
  return (
    <div className="sheet-incoming">
      {rows.map((r) => {
        const other = binder.find((b) => b.id === r.from)!;
        const label = (r.mutual && r.back) || r.label || translate('No name');
        return (
          <div key={r.id} className="sheet-incoming-row" title={translate('Kept in the sheet of {name}', { name: other.title })}>
            <span className="sheet-dot" ref={(el) => el?.style.setProperty('--dot', r.color ?? 'var(--accent)')} />
            <span>
              {label} {r.mutual ? '⇄' : '←'} {other.title}
            </span>
            <button type="button" className="sheet-open" title={translate('Open {title}', { title: other.title })} onClick={() => onOpenDocument(other.id)}>
              ↗
            </button>
          </div>
        );
      })}
    </div>
  );
}

export function SheetPanel({
  sheet,
  documentId,
  binder,
  editable,
  onChange,
  onRemove,
  onOpenDocument,
}: {
  sheet: Sheet;
  documentId: string;
  binder: DocumentSummary[];
  editable: boolean;
  onChange: (sheet: Sheet) => void;
  onRemove: () => void;
  onOpenDocument: (id: string) => void;
}) {
  const [open, setOpen] = useState(readFlag);
  const title = sheet.kind === 'place' ? translate('Place sheet') : sheet.kind === 'character' ? translate('Character sheet') : translate('Sheet');
  const setField = (i: number, field: SheetField) => onChange({ ...sheet, fields: sheet.fields.map((f, k) => (k === i ? field : f)) });
  const setRelation = (i: number, relation: SheetRelation) => onChange({ ...sheet, relations: sheet.relations.map((r, k) => (k === i ? relation : r)) });
  const offered = binder.filter((r) => !r.in_trash && !isRootKind(r.kind) && r.id !== documentId);
  const targets = [...offered.filter((r) => r.sheet_kind), ...offered.filter((r) => !r.sheet_kind)];
  return (
    <section className={'sheet-panel' + (open ? ' open' : '')}>
      <div className="sheet-header">
        <button
          type="button"
          className="sheet-toggle"
          aria-expanded={open}
          onClick={() => {
            writeFlag(!open);
            setOpen(!open);
          }}
        >
          <span className="sheet-chevron">{open ? '▾' : '▸'}</span>
          <BinderIcon id={sheet.kind === 'place' ? 'location:sheet' : 'character:sheet'} size={14} />
          {title}
        </button>
        {open && editable && (
          <button
            type="button"
            className="sheet-link"
            onClick={() => {
              if (window.confirm(translate('Remove the sheet fields from this document? Its text is kept.'))) onRemove();
            }}
          >
            {translate('Remove sheet')}
          </button>
        )}
      </div>
      {open && (
        <div className="sheet-body">
          {sheet.fields.map((field, i) => (
            <div className="sheet-field" key={i}>
              <input
                className="sheet-field-name"
                placeholder={translate('Field')}
                aria-label={translate('Field name')}
                value={field.label}
                readOnly={!editable}
                onChange={(e) => setField(i, { ...field, label: e.target.value })}
              />
              <textarea
                className="sheet-field-value"
                aria-label={field.label || translate('Value')}
                rows={valueLines(field.value)}
                value={field.value}
                readOnly={!editable}
                onChange={(e) => setField(i, { ...field, value: e.target.value })}
              />
              {editable && (
                <button
                  type="button"
                  className="sheet-remove"
                  title={translate('Remove field')}
                  aria-label={translate('Remove {name}', { name: field.label })}
                  onClick={() => onChange({ ...sheet, fields: sheet.fields.filter((_, k) => k !== i) })}
                >
                  ×
                </button>
              )}
            </div>
          ))}
          {editable && (
            <button type="button" className="sheet-add" onClick={() => onChange({ ...sheet, fields: [...sheet.fields, { label: '', value: '' }] })}>
              {translate('Add field')}
            </button>
          )}
          <h4 className="sheet-heading">{translate('Relationships')}</h4>
          {sheet.relations.map((relation, i) => {
            const target = binder.find((r) => r.id === relation.target);
            return (
              <div className="sheet-relation" key={i}>
                <input
                  placeholder={translate('e.g. sister of')}
                  aria-label={translate('Relationship')}
                  value={relation.label}
                  readOnly={!editable}
                  onChange={(e) => setRelation(i, { ...relation, label: e.target.value })}
                />
                <select value={relation.target} disabled={!editable} onChange={(e) => setRelation(i, { ...relation, target: e.target.value })}>
                  {!target && <option value={relation.target}>{translate('(deleted document)')}</option>}
                  {targets.map((r) => (
                    <option key={r.id} value={r.id}>
                      {displayTitle(r)}
                    </option>
                  ))}
                </select>
                {target && (
                  <button type="button" className="sheet-open" title={translate('Open {title}', { title: target.title })} onClick={() => onOpenDocument(target.id)}>
                    ↗
                  </button>
                )}
                {editable && (
                  <button
                    type="button"
                    className="sheet-remove"
                    title={translate('Remove relationship')}
                    onClick={() => onChange({ ...sheet, relations: sheet.relations.filter((_, k) => k !== i) })}
                  >
                    ×
                  </button>
                )}
              </div>
            );
          })}
          {editable && targets.length > 0 && (
            <button type="button" className="sheet-add" onClick={() => onChange({ ...sheet, relations: [...sheet.relations, { target: targets[0].id, label: '' }] })}>
              {translate('Add relationship')}
            </button>
          )}
          {sheet.kind === 'character' && (
            <SheetRelations documentId={documentId} relations={sheet.relations} binder={binder} onOpenDocument={onOpenDocument} />
          )}
        </div>
      )}
    </section>
  );
}
