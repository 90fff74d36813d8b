// The gallery over one scene break of the text: choose a design for it,
// or remove it. The editor gets the focus back in every case.
import { useEffect, useState } from 'react';
import { translate } from '../i18n/i18n';
import { closeOnEscape } from '../ui/Dialog';
import { changeSceneBreak, cursorAfterSceneBreak } from './ornamentEditing';
import { SceneBreakGallery } from './SceneBreakGallery';
import { onSceneBreakClick, type SceneBreakClick } from './sceneBreakClicks';

const EDGE = 10;

/** Where the popover stands against the clicked scene break: below when it fits, else above. */
export function popoverPlacement(anchor: { top: number; bottom: number; left: number; right: number }, width = window.innerWidth, height = window.innerHeight) {
  const below = height - anchor.bottom - 20;
  const above = anchor.top - 20;
  const boxHeight = Math.min(440, Math.max(below, above));
  const boxWidth = Math.min(700, width - 2 * EDGE);
  const centre = (anchor.left + anchor.right) / 2;
  const left = Math.min(Math.max(EDGE, centre - boxWidth / 2), width - boxWidth - EDGE);
  const top = below >= boxHeight ? anchor.bottom + EDGE : anchor.top - EDGE - boxHeight;
  return { left, top: Math.max(EDGE, top), width: boxWidth, height: boxHeight };
}

export function SceneBreakPopover({
  anchor,
  current,
  onChoose,
  onRemove,
  onClose,
}: {
  anchor: DOMRect;
  current: string;
  onChoose: (value: string) => void;
  onRemove: () => void;
  onClose: () => void;
}) {
  closeOnEscape(onClose);
  const place = popoverPlacement(anchor);
  return (
    <div className="sb-popover-layer" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div className="sb-popover" role="dialog" aria-label={translate('Change this scene break')} style={{ left: place.left, top: place.top, width: place.width, maxHeight: place.height, height: place.height }}>
        <SceneBreakGallery
          current={current}
          onChoose={onChoose}
          footer={
            <>
              <span className="hint">{translate('Only this one changes.')}</span>
              <span className="spacer" />
              <button type="button" onClick={onRemove}>
                {translate('Remove')}
              </button>
            </>
          }
        />
      </div>
    </div>
  );
}

/** Shows the popover for scene breaks clicked in any editor of the workspace. */
export function SceneBreakPopoverHost() {
  const [click, setClick] = useState<SceneBreakClick | null>(null);
  useEffect(() => {
    onSceneBreakClick(setClick);
    return () => onSceneBreakClick(null);
  }, []);
  if (!click) return null;
  const { editor, pos } = click;
  const finish = (value: string | null | undefined) => {
    setClick(null);
    if (editor.isDestroyed) return;
    const tr = value === undefined ? cursorAfterSceneBreak(editor.state, pos) : changeSceneBreak(editor.state, pos, value);
    if (tr) editor.view.dispatch(tr);
    editor.commands.focus();
  };
  const node = editor.state.doc.nodeAt(pos);
  return (
    <SceneBreakPopover
      anchor={click.box}
      current={String(node?.attrs.design ?? '')}
      onChoose={(value) => finish(value)}
      onRemove={() => finish(null)}
      onClose={() => finish(undefined)}
    />
  );
}
