// The bar at the top of the map: back to the text, the title with the
// counts, find, arrange, save as a picture and what is shown.
import { translate, translatePlural } from '../../i18n/i18n';
import { UiIcon } from '../../ui/UiIcon';
import { kindIdOf, kindName, RELATIONSHIP_KINDS } from '../kinds';
import type { MapFilters } from '../geometry/scene';
import type { Relationship } from '../model/types';
import { IconButton, Popover } from './Popover';
import { MAP_BACKGROUNDS } from '../viewport/backgrounds';

export function MapViewOptions({
  filters,
  relationships,
  background,
  locked,
  onFilters,
  onBackground,
}: {
  filters: MapFilters;
  relationships: readonly Relationship[];
  background: string;
  locked: boolean;
  onFilters: (patch: Partial<MapFilters>) => void;
  onBackground: (id: string) => void;
}) {
  const counts = new Map<string, number>();
  for (const r of relationships) counts.set(kindIdOf(r.kind), (counts.get(kindIdOf(r.kind)) ?? 0) + 1);
  const check = (key: 'labels' | 'everybody' | 'board', label: string) => (
    <label className="rm-check">
      <input type="checkbox" checked={filters[key]} onChange={(e) => onFilters({ [key]: e.target.checked })} />
      {label}
    </label>
  );
  return (
    <div className="rm-view-options">
      <h3>{translate('Relationships')}</h3>
      {RELATIONSHIP_KINDS.map((k) => {
        const shown = !filters.hiddenKinds.includes(k.id);
        return (
          <label key={k.id} className="rm-switch">
            <input
              type="checkbox"
              role="switch"
              checked={shown}
              onChange={() => onFilters({ hiddenKinds: shown ? [...filters.hiddenKinds, k.id] : filters.hiddenKinds.filter((h) => h !== k.id) })}
            />
            <span className="rm-dot" style={{ background: k.color }} />
            <span className="rm-switch-name">{kindName(k.id)}</span>
            <span className="rm-count">{counts.get(k.id) ?? 0}</span>
          </label>
        );
      })}
      <h3>{translate('Show')}</h3>
      {check('labels', translate('Names of the relationships'))}
      {check('everybody', translate('Characters without relationships'))}
      {check('board', translate('Notes, pictures and drawings'))}
      {!locked && (
        <>
          <h3>{translate('Background')}</h3>
          <div className="rm-backgrounds" role="radiogroup" aria-label={translate('Background')}>
            {MAP_BACKGROUNDS.map((b) => (
              <button key={b.id} type="button" role="radio" aria-checked={background === b.id} className={`rm-bg-choice rm-bg-${b.id}` + (background === b.id ? ' chosen' : '')} onClick={() => onBackground(b.id)}>
                {translate(b.name)}
              </button>
            ))}
          </div>
        </>
      )}
    </div>
  );
}

export function MapTopBar(props: {
  characters: number;
  relationships: number;
  canArrange: boolean;
  canExport: boolean;
  filters: MapFilters;
  relationshipsList: readonly Relationship[];
  background: string;
  locked: boolean;
  onClose: () => void;
  onFind: () => void;
  onArrange: () => void;
  onExport: () => void;
  onFilters: (patch: Partial<MapFilters>) => void;
  onBackground: (id: string) => void;
}) {
  return (
    <div className="rm-topbar rm-float">
      <button type="button" className="rm-button rm-close" title={translate('Back to the text (Ctrl+Shift+G)')} onClick={props.onClose}>
        <UiIcon name="chevronRight" className="rm-flip" />
        {translate('Close map')}
      </button>
      <div className="rm-title">
        <strong>{translate('Relationship map')}</strong>
        <span>
          {translatePlural(props.characters, '{n} character', '{n} characters')} · {translatePlural(props.relationships, '{n} relationship', '{n} relationships')}
        </span>
      </div>
      <div className="rm-topbar-right">
        <button type="button" className="rm-button" title={translate('Find (Ctrl+F)')} aria-label={translate('Find (Ctrl+F)')} onClick={props.onFind}>
          <UiIcon name="magnifier" />
        </button>
        <IconButton icon="tree" title={translate('Arrange the characters')} disabled={!props.canArrange} onClick={props.onArrange} />
        <IconButton icon="upload" title={translate('Save as a picture…')} disabled={!props.canExport} onClick={props.onExport} />
        <Popover label={<UiIcon name="sliders" />} title={translate('What is shown')}>
          {() => (
            <MapViewOptions
              filters={props.filters}
              relationships={props.relationshipsList}
              background={props.background}
              locked={props.locked}
              onFilters={props.onFilters}
              onBackground={props.onBackground}
            />
          )}
        </Popover>
      </div>
    </div>
  );
}
