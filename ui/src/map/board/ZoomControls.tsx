// Zoom in and out, the zoom in percent (back to actual size), the whole map
// and the lock, at the bottom left of the board.
import { translate } from '../../i18n/i18n';
import { UiIcon } from '../../ui/UiIcon';

export function ZoomControls(props: {
  zoom: number;
  leftMargin: number;
  locked: boolean;
  readOnly: boolean;
  onZoom: (factor: number) => void;
  onActual: () => void;
  onFit: () => void;
  onLock: () => void;
}) {
  const lockTitle = props.readOnly ? translate('The project is open read-only.') : props.locked ? translate('Unlock the map') : translate('Lock the map');
  return (
    <div className="rm-zoom rm-float" style={{ left: props.leftMargin }}>
      <button type="button" className="rm-button" title={translate('Zoom in')} aria-label={translate('Zoom in')} onClick={() => props.onZoom(1.25)}>
        <UiIcon name="plus" />
      </button>
      <button type="button" className="rm-button rm-zoom-value" title={translate('Actual size')} onClick={props.onActual}>
        {Math.round(props.zoom * 100)}%
      </button>
      <button type="button" className="rm-button" title={translate('Zoom out')} aria-label={translate('Zoom out')} onClick={() => props.onZoom(1 / 1.25)}>
        <UiIcon name="minus" />
      </button>
      <span className="rm-sep" />
      <button type="button" className="rm-button" title={translate('See the whole map')} aria-label={translate('See the whole map')} onClick={props.onFit}>
        <UiIcon name="fitView" />
      </button>
      <button
        type="button"
        className={'rm-button' + (props.locked || props.readOnly ? ' active' : '')}
        title={lockTitle}
        aria-label={lockTitle}
        aria-pressed={props.locked || props.readOnly}
        disabled={props.readOnly}
        onClick={props.onLock}
      >
        <UiIcon name={props.locked || props.readOnly ? 'lock' : 'unlock'} />
      </button>
    </div>
  );
}
