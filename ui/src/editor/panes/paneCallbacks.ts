// What a pane asks of the workspace: shared by the text pane and the
// scrivenings view it shows, so neither imports the other for it.
import type { UnsentText } from '../../workspace/projectState';
import type { EditorRegistry } from '../../workspace/editorRegistry';
import type { EditorApi } from '../editorApi';
import type { FormatState } from '../formatState';
import type { RichDoc } from '../richDoc';

export interface PaneCallbacks {
  registry: EditorRegistry;
  onContentChanged: (id: string, content: RichDoc, words: number) => Promise<void>;
  /** The page's own count of a text being typed, before its push. */
  onWordsCounted: (id: string, words: number) => void;
  onTitleChanged: (id: string, title: string) => void;
  onRefresh: () => Promise<void>;
  onError: (text: string) => void;
  registerEditorApi: (paneKey: string, api: EditorApi | null) => void;
  onPaneFocused: (paneKey: string) => void;
  onFormatChange?: (paneKey: string, state: FormatState) => void;
  unsentText: (id: string) => UnsentText | undefined;
}
