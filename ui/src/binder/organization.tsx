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
  save: (labels: ColorDef[], statuses: ColorDef[], renames: unknown) => Promise<void>;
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
  save: async () => undefined,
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
    async (labelsList: ColorDef[], statusList: ColorDef[], renames: unknown) => {
      try {
        const reply = (await organizationApi.setOrganization(labelsList, statusList, renames)) as { labels?: unknown; statuses?: unknown };
        setLabels(defs(reply?.labels));
        setStatuses(defs(reply?.statuses));
        onSaved();
      } catch (reason) {
        onError(String(reason));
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
