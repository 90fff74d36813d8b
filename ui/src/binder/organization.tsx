// The project's label and status definitions with their colours, for every
// view, and the small widgets that show them.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { organizationApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { safeHex } from '../editor/safeValues';

export interface ColorDef {
  name: string;
  color: string;
}

export interface OrganizationValue {
  labels: ColorDef[];
  statuses: ColorDef[];
  labelColor: (name: string) => string | null;
  statusColor: (name: string) => string | null;
  /** Stores both lists; resolves with the refusal's text, or null once stored. */
  save: (labels: ColorDef[], statuses: ColorDef[], renames: { kind: 'label' | 'status'; from: string; to: string }[]) => Promise<string | null>;
}

function colorIn(list: ColorDef[], name: string): string | null {
  const wanted = name.trim().toLowerCase();
  if (!wanted) return null;
  return safeHex(list.find((def) => def.name.toLowerCase() === wanted)?.color) ?? null;
}

const OrganizationContext = createContext<OrganizationValue>({
  labels: [],
  statuses: [],
  labelColor: () => null,
  statusColor: () => null,
  save: async () => null,
});

export const useOrganization = () => useContext(OrganizationContext);

function defs(value: unknown): ColorDef[] {
  return Array.isArray(value)
    ? value.filter((d): d is ColorDef => !!d && typeof d.name === 'string' && typeof d.color === 'string')
    : [];
}

export function OrganizationProvider({
  children,
  onError,
  onSaved,
}: {
  children: ReactNode;
  onError: (text: string) => void;
  onSaved: () => void;
}) {
  const [labels, setLabels] = useState<ColorDef[]>([]);
  const [statuses, setStatuses] = useState<ColorDef[]>([]);
  useEffect(() => {
    organizationApi.getOrganization().then(
      (reply) => {
        const r = reply as { labels?: unknown; statuses?: unknown } | null;
        setLabels(defs(r?.labels));
        setStatuses(defs(r?.statuses));
      },
      () => undefined,
    );
  }, []);
  const save = useCallback(
    async (labelsList: ColorDef[], statusList: ColorDef[], renames: { kind: 'label' | 'status'; from: string; to: string }[]) => {
      try {
        const reply = (await organizationApi.setOrganization(labelsList, statusList, renames)) as { labels?: unknown; statuses?: unknown };
        setLabels(defs(reply?.labels));
        setStatuses(defs(reply?.statuses));
        onSaved();
        return null;
      } catch (reason) {
        onError(String(reason));
        return String(reason);
      }
    },
    [onError, onSaved],
  );
  const value = useMemo<OrganizationValue>(
    () => ({ labels, statuses, labelColor: (n) => colorIn(labels, n), statusColor: (n) => colorIn(statuses, n), save }),
    [labels, statuses, save],
  );
  return <OrganizationContext.Provider value={value}>{children}</OrganizationContext.Provider>;
}

export function LabelDot({ name, size = 8 }: { name: string; size?: number }) {
  const color = useOrganization().labelColor(name);
  if (!color) return null;
  const text = translate('Label: {name}', { name });
  return <span className="label-dot" title={text} aria-label={text} style={{ width: size, height: size, background: color }} />;
}

export function StatusBadge({ name, compact = false }: { name: string; compact?: boolean }) {
  const color = useOrganization().statusColor(name) ?? 'var(--text-muted)';
  if (!name) return null;
  return (
    <span className={'status-badge' + (compact ? ' compact' : '')} title={translate('Status: {name}', { name })}>
      <span className="status-badge-dot" style={compact ? { borderColor: color } : { borderColor: color, background: color }} />
      {!compact && name}
    </span>
  );
}

export function LabelChip({ name }: { name: string }) {
  const color = useOrganization().labelColor(name);
  if (!name) return null;
  return (
    <span className="label-chip" title={translate('Label: {name}', { name })}>
      {color && <span className="label-dot" style={{ width: 8, height: 8, background: color }} />}
      {name}
    </span>
  );
}

function DefinitionSelect({
  value,
  defs,
  onChange,
  className,
  noneText,
  label,
}: {
  value: string;
  defs: ColorDef[];
  onChange: (value: string) => void;
  className?: string;
  noneText: string | null;
  label: string;
}) {
  const known = !value || defs.some((d) => d.name === value);
  return (
    <select className={className} value={value} aria-label={label} onChange={(event) => onChange(event.target.value)}>
      {noneText !== null && <option value="">{noneText}</option>}
      {!known && <option value={value}>{value}</option>}
      {noneText === null && !value && <option value="">{translate('(none)')}</option>}
      {defs.map((def) => (
        <option key={def.name} value={def.name} style={{ color: safeHex(def.color) ?? undefined }}>
          {`● ${def.name}`}
        </option>
      ))}
    </select>
  );
}

/** The status choice: an unknown current value first, then every status in its colour. */
export function StatusSelect({ value, onChange, className }: { value: string; onChange: (value: string) => void; className?: string }) {
  const { statuses } = useOrganization();
  return <DefinitionSelect value={value} defs={statuses} onChange={onChange} className={className} noneText={null} label={translate('Status')} />;
}

/** The label choice: "(no label)", an unknown current value, then every label in its colour. */
export function LabelSelect({ value, onChange, className }: { value: string; onChange: (value: string) => void; className?: string }) {
  const { labels } = useOrganization();
  return <DefinitionSelect value={value} defs={labels} onChange={onChange} className={className} noneText={translate('(no label)')} label={translate('Label')} />;
}
