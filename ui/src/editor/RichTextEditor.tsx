// The one rich-text editor of the page. It is built once from the stored
// content; its owner makes a new one (a new key) to show other content. The
// editor is created and destroyed in layout effects, so a pending push goes
// out the moment the editor is taken down, before anything loads after it.
import { Editor, Extension } from '@tiptap/core';
import { startTransition, useContext, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { AfterPaint } from './afterPaint';
import { translate } from '../i18n/i18n';
import { usePreferences } from '../shell/PreferencesProvider';
import type { Comment } from './comments/comment';
import { CommentMargin } from './comments/CommentMargin';
import { EditorAids } from './aids/EditorAids';
import { cardMoves } from './comments/cardMoves';
import { commentAt, commentPlugin, commentRangesOf, setCommentLook } from './comments/commentPlugin';
import { ContentPusher, type ContentChanged } from './contentPusher';
import { blocksToEditorDoc, ContentError, plainTextDoc, type EditorNode } from './convert';
import { makeEditorApi, type EditorApi } from './editorApi';
import { EMPTY_FORMAT_STATE, formatStateOf, sameFormatState, type FormatState } from './formatState';
import { keepSelectionOnBlur } from './blurSelection';
import { carriesPrivateDrag } from './dragTypes';
import type { RichDoc } from './richDoc';
import { cellTabs, tablesAsParagraphs } from './pastedTables';
import { SceneBreakDesignContext } from './sceneBreakDesign';
import { editorExtensions } from './schema/extensions';
import { insertSceneBreak } from '../ornaments/ornamentEditing';
import { TypewriterScroll } from './typewriter';

export interface RichTextEditorProps {
  initialContent: RichDoc;
  editable?: boolean;
  paneId?: string;
  /** The document shown: a cut within it may be pasted back with its comments. */
  documentId?: string;
  onContentChanged?: ContentChanged;
  /** The page's own count of the text, shortly after typing pauses and before the push. */
  onWordsCounted?: (words: number) => void;
  registerApi?: (api: EditorApi | null) => void;
  registerFormatState?: (state: FormatState) => void;
  onFocused?: (paneId: string) => void;
  comments?: Comment[];
  onCommentsChange?: (comments: Comment[]) => void;
  onError?: (text: string) => void;
  /** Called once the editor exists, with its instance (tests and benchmarks). */
  onReady?: (editor: Editor) => void;
}

function sceneBreakKey(design: () => string) {
  return Extension.create({
    name: 'wmSceneBreakKey',
    addKeyboardShortcuts() {
      return {
        'Mod-Alt-Enter': () => {
          if (!this.editor.isEditable) return false;
          this.editor.view.dispatch(insertSceneBreak(this.editor.state, design()));
          return true;
        },
      };
    },
  });
}

function commentsExtension(documentKey: () => string) {
  return Extension.create({
    name: 'wmComments',
    addProseMirrorPlugins() {
      return [commentPlugin(documentKey)];
    },
  });
}

/**
 * Where the editor's pop-ups are drawn: a pane's scroller contains its layout,
 * so a fixed pop-up inside it would be placed and clipped by the scroller, not
 * the window. In a pane they go to the pane body around the scroller; elsewhere
 * (composition mode) they stay beside the text, above its own layer.
 */
function aidsLayerOf(content: Element | null): Element | null {
  return content?.closest('.pane-scroll')?.parentElement ?? null;
}

const inLayer = (children: ReactNode, layer: Element | null) => (layer ? createPortal(children, layer) : children);

function reasonOf(error: unknown): string {
  const cause = error instanceof Error && error.cause instanceof Error ? error.cause : error;
  return cause instanceof Error ? cause.message : String(cause);
}

export function RichTextEditor(props: RichTextEditorProps) {
  const contentRef = useRef<HTMLDivElement>(null);
  const latest = useRef(props);
  latest.current = props;
  const editorRef = useRef<Editor | null>(null);
  const typewriterRef = useRef<TypewriterScroll | null>(null);
  const [broken, setBroken] = useState<string | null>(null);
  const design = useContext(SceneBreakDesignContext);
  const designRef = useRef(design);
  designRef.current = design;
  const typewriter = !!usePreferences().prefs?.editor?.typewriter_mode;
  const editable = props.editable !== false;
  const rowRef = useRef<HTMLDivElement>(null);
  const [editorReady, setEditorReady] = useState<Editor | null>(null);
  const [aidsLayer, setAidsLayer] = useState<Element | null>(null);
  const [activeComment, setActiveComment] = useState<string | null>(null);
  const [tick, setTick] = useState(0);
  const placeRef = useRef<(() => void) | null>(null);
  const commentsOn = !!props.onCommentsChange;
  const comments = props.comments ?? [];
  const marginShown = commentsOn && comments.length > 0;
  const marginRef = useRef(marginShown);
  marginRef.current = marginShown;

  useLayoutEffect(() => {
    let failure: string | null = null;
    let content: EditorNode;
    try {
      content = blocksToEditorDoc(latest.current.initialContent);
    } catch (error) {
      if (!(error instanceof ContentError)) throw error;
      failure = error.message;
      content = plainTextDoc(latest.current.initialContent);
    }
    let lastFormat: FormatState = EMPTY_FORMAT_STATE;
    // Editors without a document id stand for themselves.
    const ownKey = `editor:${Math.random()}`;
    const editor = new Editor({
      element: contentRef.current!,
      extensions: editorExtensions([sceneBreakKey(() => designRef.current), commentsExtension(() => latest.current.documentId ?? ownKey)]),
      content,
      // Editable from the start, so the caret can be given to it as soon as it exists.
      editable: latest.current.editable !== false && failure === null,
      autofocus: false,
      injectCSS: false,
      enableInputRules: false,
      enablePasteRules: false,
      // Nothing here listens to the toolkit's deletion events, which it would work out on every change.
      enableCoreExtensions: { delete: false },
      enableContentCheck: true,
      onContentError: ({ error }) => {
        failure = reasonOf(error);
      },
      editorProps: {
        attributes: { spellcheck: 'false', class: 'rt-text' },
        transformPastedHTML: tablesAsParagraphs,
        transformPasted: cellTabs,
        handleDrop: (_view, event) => {
          const data = (event as DragEvent).dataTransfer;
          if (!data || (!data.files.length && !carriesPrivateDrag(data))) return false;
          event.preventDefault();
          return true;
        },
        handleDOMEvents: {
          click: (_view, event) => {
            if ((event.target as HTMLElement | null)?.closest?.('a')) event.preventDefault();
            return false;
          },
          auxclick: (_view, event) => {
            if ((event.target as HTMLElement | null)?.closest?.('a')) event.preventDefault();
            return false;
          },
          blur: (view) => {
            keepSelectionOnBlur(view);
            return false;
          },
        },
      },
    });
    editorRef.current = editor;
    const pusher = new ContentPusher(
      () => (editor.isDestroyed ? null : editor),
      () => latest.current.onContentChanged,
    );
    pusher.onCounted = (words) => latest.current.onWordsCounted?.(words);
    const scroll = new TypewriterScroll(editor);
    typewriterRef.current = scroll;
    if (failure !== null) {
      pusher.disabled = true;
      editor.setEditable(false, false);
      setBroken(failure);
    }
    // The format bar follows the cursor once the key's frame is painted, at
    // low priority, and only when what it shows changed.
    const formatReport = new AfterPaint(() => {
      if (editor.isDestroyed) return;
      const state = formatStateOf(editor);
      if (sameFormatState(state, lastFormat)) return;
      lastFormat = state;
      startTransition(() => latest.current.registerFormatState?.(state));
    });
    editor.on('update', () => {
      pusher.schedulePush();
      scroll.schedule();
    });
    // The comment cards follow the text, placed again at most once a frame:
    // drawn anew only when the comments with text or their order changed,
    // moved when a change or a change of height could have moved them, and
    // left alone otherwise, so typing does not measure the margin per key.
    let frame = 0;
    let order = '';
    const orderOf = (ranges = commentRangesOf(editor.state)) =>
      [...ranges]
        .sort((a, b) => a[1].from - b[1].from)
        .map(([id]) => id)
        .join(',');
    const placeCards = () => {
      if (!marginRef.current || frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        const now = orderOf();
        if (now !== order || !placeRef.current) {
          order = now;
          setTick((n) => n + 1);
        } else placeRef.current();
      });
    };
    // Heights that move the cards: the whole text's (pictures loading, blocks
    // drawn for the first time, a new width) and the text block being edited.
    const heights = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => placeCards());
    heights?.observe(editor.view.dom);
    let watched: Element | null = null;
    const watch = (pos: number) => {
      const element = editor.view.nodeDOM(pos);
      if (!heights || !(element instanceof Element) || element === watched) return;
      if (watched) heights.unobserve(watched);
      watched = element;
      heights.observe(element);
    };
    editor.on('transaction', ({ transaction }) => {
      formatReport.schedule();
      if (!transaction.docChanged || !marginRef.current) return;
      const ranges = commentRangesOf(editor.state);
      const moves = cardMoves(transaction, ranges);
      if (moves.place || orderOf(ranges) !== order) placeCards();
      else if (moves.block !== null) watch(moves.block);
    });
    window.addEventListener('resize', placeCards);
    editor.on('selectionUpdate', () => {
      scroll.schedule();
      const current = latest.current;
      if (!current.onCommentsChange) return;
      const id = commentAt(editor.state, editor.state.selection.from);
      if (id && (current.comments ?? []).some((c) => c.id === id)) setActiveComment(id);
    });
    editor.on('focus', () => {
      latest.current.onFocused?.(latest.current.paneId ?? 'primary');
      scroll.schedule();
    });
    const api = makeEditorApi(editor, {
      editable: () => editor.isEditable,
      comments: () => (latest.current.onCommentsChange ? (latest.current.comments ?? []) : null),
      onCommentsChange: (next) => latest.current.onCommentsChange?.(next),
      onCommentAdded: (id) => setActiveComment(id),
      flush: () => pusher.pushNow(),
      documentId: latest.current.documentId,
    });
    latest.current.registerApi?.(api);
    latest.current.registerFormatState?.((lastFormat = formatStateOf(editor)));
    latest.current.onReady?.(editor);
    setAidsLayer(aidsLayerOf(contentRef.current));
    setEditorReady(editor);
    return () => {
      if (frame) cancelAnimationFrame(frame);
      heights?.disconnect();
      formatReport.cancel();
      window.removeEventListener('resize', placeCards);
      void pusher.pushNow();
      scroll.destroy();
      latest.current.registerApi?.(null);
      editorRef.current = null;
      typewriterRef.current = null;
      editor.destroy();
    };
  }, []);

  // In the commit itself, so no key gets in once the owner made it read-only.
  useLayoutEffect(() => {
    editorRef.current?.setEditable(editable && broken === null, false);
  }, [editable, broken]);

  // The active comment stands out in the text; resolved ones fade.
  const resolvedKey = comments
    .filter((c) => c.resolved)
    .map((c) => c.id)
    .join(',');
  useEffect(() => {
    const editor = editorRef.current;
    if (editor && commentsOn) setCommentLook(editor, { active: activeComment, resolved: new Set(resolvedKey ? resolvedKey.split(',') : []) });
  }, [activeComment, resolvedKey, commentsOn, editorReady]);

  const activate = (id: string, select: boolean) => {
    setActiveComment(id);
    const editor = editorRef.current;
    const range = editor && select ? commentRangesOf(editor.state).get(id) : undefined;
    if (editor && range) editor.chain().focus().setTextSelection(range).scrollIntoView().run();
  };

  useEffect(() => {
    const scroll = typewriterRef.current;
    if (!scroll) return;
    scroll.enabled = typewriter;
    if (typewriter) scroll.schedule();
  }, [typewriter]);

  return (
    <div
      className={'rt-editor-host' + (typewriter ? ' typewriter' : '') + (marginShown ? ' with-comments' : '')}
      onMouseDown={(event) => {
        typewriterRef.current?.notePress();
        const editor = editorRef.current;
        const target = event.target as HTMLElement;
        if (editor && !editor.view.dom.contains(target) && !target.closest('.comment-margin')) {
          event.preventDefault();
          editor.commands.focus();
        }
      }}
    >
      {broken !== null && (
        <div className="rt-editor-broken" role="alert">
          {translate('This text could not be opened for editing. It is shown read-only and will not be changed.')}
          <span className="rt-editor-broken-reason">{broken}</span>
        </div>
      )}
      <div className="rt-editor-row" ref={rowRef}>
        <div className="rt-editor-content" ref={contentRef} />
        {marginShown && editorReady && (
          <CommentMargin
            editor={editorReady}
            comments={comments}
            activeId={activeComment}
            readOnly={!editable || broken !== null}
            tick={tick}
            placeRef={placeRef}
            rowRef={rowRef}
            onActivate={activate}
            onCommentsChange={(next) => latest.current.onCommentsChange?.(next)}
          />
        )}
      </div>
      {editorReady && inLayer(<EditorAids editor={editorReady} onError={(text) => latest.current.onError?.(text)} />, aidsLayer)}
    </div>
  );
}
