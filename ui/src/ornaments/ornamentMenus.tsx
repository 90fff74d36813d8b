// The Insert menu's ornaments: "Scene Breaker" with its Style gallery, and
// the Quote panel. Both act on the focused editor.
import { sceneBreakApi } from '../api/api';
import { translate } from '../i18n/i18n';
import type { Menu, MenuEntry } from '../workspace/actions/menuTree';
import type { EditorRegistry } from '../workspace/editorRegistry';
import type { ProjectState } from '../workspace/projectState';
import { Art } from './Art';
import { sceneBreakDesign } from './catalogue';
import { QuotePanel } from './QuotePanel';
import { SceneBreakGallery } from './SceneBreakGallery';

export function withOrnamentMenus(menus: Menu[], registry: EditorRegistry, state: ProjectState): Menu[] {
  const design = state.project?.scene_break ?? '';
  return menus.map((menu) => {
    if (menu.label !== 'Insert') return menu;
    const entries: MenuEntry[] = [];
    for (const entry of menu.entries) {
      if ('separator' in entry || entry.action !== 'scene-break') {
        entries.push(entry);
        continue;
      }
      entries.push({
        ...entry,
        submenu: [
          {
            label: 'Style',
            preview: <Art drawing={sceneBreakDesign(design)} className="scene-break-art" />,
            panel: {
              render: (close) => (
                <SceneBreakGallery
                  current={design}
                  footer={<span className="hint">{translate('The style you choose is inserted, and Ctrl+Alt+Enter uses it from then on.')}</span>}
                  onChoose={async (value) => {
                    close();
                    registry.focusedEditor()?.insertSceneBreak(value);
                    try {
                      const stored = await sceneBreakApi.setSceneBreak(value);
                      await state.refresh();
                      state.setStatus(translate('Ctrl+Alt+Enter now inserts “{name}”.', { name: translate(sceneBreakDesign(stored).name) }));
                    } catch (reason) {
                      state.setError(String(reason));
                    }
                  }}
                />
              ),
            },
          },
        ],
      });
      entries.push({
        label: 'Quote',
        panel: {
          width: 340,
          render: (close) => (
            <QuotePanel
              current={registry.focusedEditor()?.getQuoteStyle() ?? null}
              onChoose={(style) => {
                close();
                if (!registry.focusedEditor()?.applyQuote(style)) state.setStatus(translate('Open a document in the Text view first.'));
              }}
              onRemove={() => {
                close();
                registry.focusedEditor()?.removeQuote();
              }}
            />
          ),
        },
      });
    }
    return { ...menu, entries };
  });
}
