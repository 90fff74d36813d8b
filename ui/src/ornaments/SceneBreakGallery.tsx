// The scene-break designs by group, the current one marked; a press inside
// leaves the focus in the editor.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { translate } from '../i18n/i18n';
import { Art } from './Art';
import { SCENE_BREAK_CATALOGUE, sceneBreakDesign, storedSceneBreakValue } from './catalogue';

export function SceneBreakGallery({ current, onChoose, footer }: { current: string; onChoose: (value: string) => void; footer?: ReactNode }) {
  const [group, setGroup] = useState<string | null>(null);
  const list = useRef<HTMLDivElement>(null);
  const currentDesign = sceneBreakDesign(current);

  useEffect(() => {
    const box = list.current;
    const button = box?.querySelector<HTMLElement>('.sb-design.current');
    if (box && button) box.scrollTop = button.offsetTop - box.offsetTop - box.clientHeight / 2 + button.offsetHeight / 2;
  }, []);

  const groups = SCENE_BREAK_CATALOGUE.groups.filter((g) => group === null || g.id === group);
  return (
    <div className="sb-gallery" onMouseDown={(event) => event.preventDefault()}>
      <div className="sb-tabs" role="tablist">
        {[{ id: null as string | null, name: 'All' }, ...SCENE_BREAK_CATALOGUE.groups].map((g) => (
          <button
            key={g.id ?? ''}
            type="button"
            role="tab"
            aria-selected={group === g.id}
            className={'sb-tab' + (group === g.id ? ' active' : '')}
            onClick={() => {
              setGroup(g.id);
              if (list.current) list.current.scrollTop = 0;
            }}
          >
            {translate(g.name)}
          </button>
        ))}
      </div>
      <div className="sb-list" ref={list}>
        {groups.map((g) => (
          <section key={g.id}>
            {group === null && <h4 className="sb-group-name">{translate(g.name)}</h4>}
            <div className="sb-grid">
              {SCENE_BREAK_CATALOGUE.designs
                .filter((d) => d.group === g.id)
                .map((design) => (
                  <button
                    key={design.id}
                    type="button"
                    className={'sb-design' + (design === currentDesign ? ' current' : '')}
                    aria-pressed={design === currentDesign}
                    data-design={design.id}
                    onClick={() => onChoose(storedSceneBreakValue(design))}
                  >
                    <Art drawing={design} className="sb-design-art" />
                    {translate(design.name)}
                  </button>
                ))}
            </div>
          </section>
        ))}
      </div>
      {footer && <div className="sb-footer">{footer}</div>}
    </div>
  );
}
