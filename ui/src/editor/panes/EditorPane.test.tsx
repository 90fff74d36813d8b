// @vitest-environment jsdom
import type { Editor } from '@tiptap/core';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setTransport } from '../../api/invoke';
import type { BinderRow } from '../../binder/binderModel';
import { EditorRegistry } from '../../workspace/editorRegistry';
import type { RichDoc } from '../richDoc';
import { RichTextEditor } from '../RichTextEditor';
import { EditorPane } from './EditorPane';
import type { PaneCallbacks } from './paneCallbacks';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const para = (text: string): RichDoc => ({ blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text }] }] });
const textOf = (content: RichDoc) => (content.blocks[0] as { spans: { text: string }[] }).spans.map((s) => s.text).join('');

let root: Root;
let host: HTMLDivElement;
let calls: string[];
let stored: Map<string, RichDoc>;

beforeEach(() => {
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  calls = [];
  stored = new Map([
    ['a', para('chapter a')],
    ['b', para('chapter b')],
  ]);
  // Answers come back a moment later, in order, as the core's do.
  setTransport(async (message) => {
    const { cmd, args } = JSON.parse(message);
    const id = args.id ?? args.args?.id;
    calls.push(`${cmd} ${id}`);
    await new Promise((done) => setTimeout(done, 5));
    if (cmd === 'update_document' && args.args.content) stored.set(id, args.args.content);
    const content = stored.get(id)!;
    return JSON.stringify({ ok: { id, title: id, kind: 'document', content, word_count: 2, word_goal: 0, comments: [] } });
  });
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
  setTransport(null);
});

const editorIn = (element: Element) => (element.querySelector('.ProseMirror') as HTMLElement & { editor: Editor }).editor;
const settle = () => act(() => new Promise((done) => setTimeout(done, 30)));

describe('an editor pane', () => {
  const binder = [{ id: 'a', title: 'a', kind: 'document' }, { id: 'b', title: 'b', kind: 'document' }] as BinderRow[];

  function renderPane(id: string, registry: EditorRegistry, reloadToken = 0) {
    const callbacks: PaneCallbacks = {
      registry,
      onContentChanged: (docId, content) => registry.track(docId, import('../../api/api').then(({ documentApi }) => documentApi.updateDocument({ id: docId, content }))).then(() => undefined),
      onWordsCounted: () => undefined,
      onTitleChanged: () => undefined,
      onRefresh: async () => undefined,
      onError: (text) => calls.push(`error ${text}`),
      registerEditorApi: (key, api) => registry.registerEditorApi(key, api),
      onPaneFocused: () => undefined,
      unsentText: () => undefined,
    };
    act(() =>
      root.render(<EditorPane documentId={id} paneKey="primary" binder={binder} reloadToken={reloadToken} onOpenDocument={() => undefined} callbacks={callbacks} />),
    );
  }

  it('pushes what was typed when it switches away, and a quick return loads the pushed text', async () => {
    const registry = new EditorRegistry();
    renderPane('a', registry);
    await settle();
    act(() => void editorIn(host).commands.insertContentAt(editorIn(host).state.doc.content.size - 1, ' and more'));
    renderPane('b', registry);
    renderPane('a', registry);
    await settle();
    await settle();
    expect(textOf(stored.get('a')!)).toBe('chapter a and more');
    expect(host.querySelector('.ProseMirror')!.textContent).toBe('chapter a and more');
    const push = calls.indexOf('update_document a');
    expect(push).toBeGreaterThan(-1);
    expect(calls.lastIndexOf('get_document a')).toBeGreaterThan(push);
    expect(calls.filter((c) => c.startsWith('error'))).toEqual([]);
  });

  it('is read-only while a reload is under way, and what its editor held from before the reload is never pushed over the new version', async () => {
    const registry = new EditorRegistry();
    renderPane('a', registry);
    await settle();
    let release = () => undefined as void;
    act(() => {
      release = registry.holdEdits();
    });
    const before = editorIn(host);
    expect(before.isEditable).toBe(false);
    // A change the old editor still holds when the core reads the other version.
    act(() => void before.commands.insertContentAt(before.state.doc.content.size - 1, ' stale'));
    stored.set('a', para('chapter a from elsewhere'));
    act(() => registry.projectReplaced());
    renderPane('a', registry, 1);
    act(() => release());
    await settle();
    await settle();
    expect(calls.filter((c) => c === 'update_document a')).toEqual([]);
    expect(textOf(stored.get('a')!)).toBe('chapter a from elsewhere');
    expect(host.querySelector('.ProseMirror')!.textContent).toBe('chapter a from elsewhere');
    expect(editorIn(host).isEditable).toBe(true);
  });
});

describe('the rich-text editor', () => {
  it('pushes at once, during its own teardown, what was typed since the last push', () => {
    const pushed: string[] = [];
    let editor: Editor | null = null;
    act(() =>
      root.render(
        <RichTextEditor initialContent={para('start')} onContentChanged={(content) => void pushed.push(textOf(content))} onReady={(e) => (editor = e)} />,
      ),
    );
    act(() => void editor!.commands.insertContentAt(6, ' typed'));
    expect(pushed).toEqual([]);
    act(() => root.render(<p>gone</p>));
    expect(pushed).toEqual(['start typed']);
  });

  it('opens content it cannot build read-only with a message and never pushes it', () => {
    const pushed: unknown[] = [];
    let editor: Editor | null = null;
    const broken = { blocks: [{ type: 'paragraph', attrs: {}, spans: { text: 'x' } }] } as unknown as RichDoc;
    act(() => root.render(<RichTextEditor initialContent={broken} onContentChanged={(c) => void pushed.push(c)} onReady={(e) => (editor = e)} />));
    expect(host.querySelector('.rt-editor-broken')).not.toBeNull();
    expect(editor!.isEditable).toBe(false);
    act(() => void editor!.commands.insertContent('more'));
    act(() => root.render(<p>gone</p>));
    expect(pushed).toEqual([]);
  });
});
