// The project's labels and statuses (in workflow order): names and colours
// edited in a copy, saved together; a renamed entry is renamed on every
// document that uses it. A refused save leaves the dialog open.
import { useState } from 'react';
import { translate } from '../i18n/i18n';
import { Dialog } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';
import { useOrganization, type ColorDef } from './organization';

export const NEW_DEFINITION_COLOURS = ['#c2475a', '#c7773b', '#d0a62a', '#3f8f6b', '#3c7cc0', '#8e6fbf', '#9a948a', '#4a8a4a'];

export interface DefinitionRow {
  name: string;
  color: string;
  /** The name when the dialog opened; null for a row added here. */
  original: string | null;
}

export interface Rename {
  kind: 'label' | 'status';
  from: string;
  to: string;
}

/** The renames a save sends: rows that had a name at opening and now have another, non-empty one. */
export function renamesOf(labels: DefinitionRow[], statuses: DefinitionRow[]): Rename[] {
  const renames: Rename[] = [];
  for (const [kind, rows] of [['label', labels], ['status', statuses]] as const) {
    for (const row of rows) {
      const to = row.name.trim();
      if (row.original !== null && to && to !== row.original) renames.push({ kind, from: row.original, to });
    }
  }
  return renames;
}

const rowsOf = (defs: ColorDef[]): DefinitionRow[] => defs.map((d) => ({ name: d.name, color: d.color, original: d.name }));

function DefinitionList({ title, rows, onChange }: { title: string; rows: DefinitionRow[]; onChange: (rows: DefinitionRow[]) => void }) {
  const update = (index: number, patch: Partial<DefinitionRow>) => onChange(rows.map((row, i) => (i === index ? { ...row, ...patch } : row)));
  const swap = (a: number, b: number) => {
    const next = [...rows];
    [next[a], next[b]] = [next[b], next[a]];
    onChange(next);
  };
  return (
    <section className="labels-column">
      <h3>{title}</h3>
      <ul className="labels-list">
        {rows.map((row, i) => {
          const name = row.name.trim() || translate('new entry');
          return (
            <li key={i} className="labels-row">
              <input type="color" aria-label={translate('Colour of {name}', { name })} value={row.color} onChange={(event) => update(i, { color: event.target.value })} />
              <input type="text" placeholder={translate('Name')} aria-label={translate('Name')} value={row.name} onChange={(event) => update(i, { name: event.target.value })} />
              <button type="button" className="subtle" title={translate('Move up')} aria-label={translate('Move up')} disabled={i === 0} onClick={() => swap(i, i - 1)}>
                ↑
              </button>
              <button type="button" className="subtle" title={translate('Move down')} aria-label={translate('Move down')} disabled={i === rows.length - 1} onClick={() => swap(i, i + 1)}>
                ↓
              </button>
              <button
                type="button"
                className="subtle"
                title={translate('Remove')}
                aria-label={translate('Remove {name}', { name })}
                onClick={() => onChange(rows.filter((_, j) => j !== i))}
              >
                <UiIcon name="cross" size={12} />
              </button>
            </li>
          );
        })}
      </ul>
      <button
        type="button"
        onClick={() => onChange([...rows, { name: '', color: NEW_DEFINITION_COLOURS[rows.length % NEW_DEFINITION_COLOURS.length], original: null }])}
      >
        <UiIcon name="plus" size={12} /> {translate('Add')}
      </button>
    </section>
  );
}

export function LabelsStatusDialog({ onClose }: { onClose: () => void }) {
  const organization = useOrganization();
  const [labels, setLabels] = useState(() => rowsOf(organization.labels));
  const [statuses, setStatuses] = useState(() => rowsOf(organization.statuses));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // A refused save keeps the dialog and its edits, with the refusal shown.
  const save = async () => {
    setSaving(true);
    setError(null);
    const plain = (rows: DefinitionRow[]) => rows.map(({ name, color }) => ({ name, color }));
    const refused = await organization.save(plain(labels), plain(statuses), renamesOf(labels, statuses));
    if (refused === null) {
      onClose();
      return;
    }
    setError(refused);
    setSaving(false);
  };

  return (
    <Dialog
      title={
        <>
          <span className="labels-dot" aria-hidden="true" />
          {translate('Labels and Status')}
        </>
      }
      label={translate('Labels and Status')}
      className="labels-dialog"
      onOutside={onClose}
      onEscape={onClose}
      footer={
        <>
          <span className="hint">{translate('Renaming an entry renames it on every document that uses it.')}</span>
          <span className="spacer" />
          <button type="button" onClick={onClose}>
            {translate('Cancel')}
          </button>
          <button type="button" className="primary" disabled={saving} onClick={() => void save()}>
            {translate('Save')}
          </button>
        </>
      }
    >
      {error && (
        <div className="error" role="alert">
          {error}
        </div>
      )}
      <div className="labels-columns">
        <DefinitionList title={translate('Labels')} rows={labels} onChange={setLabels} />
        <DefinitionList title={translate('Status (in workflow order)')} rows={statuses} onChange={setStatuses} />
      </div>
    </Dialog>
  );
}
