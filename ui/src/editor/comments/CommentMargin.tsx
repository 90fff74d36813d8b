// The comments beside the text: one card per comment, level with its text
// and pushed down so cards never overlap, then the comments whose text was
// deleted. Cards edit, resolve, reopen and delete their comment.
import type { Editor } from '@tiptap/core';
import { useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { currentLanguage, translate } from '../../i18n/i18n';
import { UiIcon } from '../../ui/UiIcon';
import type { Comment } from './comment';
import { commentRangesOf } from './commentPlugin';

const clampRows = (lines: number) => Math.min(8, Math.max(2, lines));

const GAP = 8;

function createdText(iso: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  return new Intl.DateTimeFormat(currentLanguage(), { dateStyle: 'medium', timeStyle: 'short' }).format(date);
}

/** Card tops going down: each at its text's top less 4 px, never above the card before it. */
export function placeCards(wanted: number[], heights: number[]): { tops: number[]; floor: number } {
  let floor = GAP;
  const tops = wanted.map((want, i) => {
    const top = Math.max(floor, want - 4);
    floor = top + heights[i] + GAP;
    return top;
  });
  return { tops, floor };
}

function CommentCard({
  comment,
  active,
  orphan,
  readOnly,
  onPress,
  onFocusField,
  onChange,
  onDelete,
  onEscape,
  cardRef,
}: {
  comment: Comment;
  active: boolean;
  orphan: boolean;
  readOnly: boolean;
  onPress: () => void;
  onFocusField: () => void;
  onChange: (change: Partial<Comment>) => void;
  onDelete: () => void;
  onEscape: () => void;
  cardRef?: (element: HTMLDivElement | null) => void;
}) {
  const collapsed = orphan || (comment.resolved && !active);
  const field = useRef<HTMLTextAreaElement>(null);
  useLayoutEffect(() => {
    if (active && !comment.text && !readOnly) field.current?.focus({ preventScroll: true });
  }, [active]);
  // 2 to 8 rows, following the lines the text takes in the field, wrapped ones included.
  const [rows, setRows] = useState(() => clampRows(comment.text.split('\n').length));
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    const style = getComputedStyle(element);
    const line = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.2;
    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const before = element.rows;
    element.rows = 1;
    const lines = line > 0 ? Math.round((element.scrollHeight - padding) / line) : 1;
    element.rows = before;
    setRows(clampRows(Math.max(lines, comment.text.split('\n').length)));
  }, [comment.text, collapsed]);
  const classes = ['comment-card', active && 'active', comment.resolved && 'resolved', orphan && 'orphan'].filter(Boolean).join(' ');
  return (
    <div
      ref={cardRef}
      className={classes}
      data-comment={comment.id}
      onMouseDown={(event) => {
        if ((event.target as HTMLElement).closest('button, textarea')) return;
        event.preventDefault();
        onPress();
      }}
    >
      <div className="comment-card-head">
        <span className="comment-card-time">{createdText(comment.created_at)}</span>
        {!readOnly && !orphan && (
          <button
            type="button"
            className="comment-card-btn"
            title={comment.resolved ? translate('Reopen this comment') : translate('Mark as resolved')}
            onClick={() => onChange({ resolved: !comment.resolved })}
          >
            {comment.resolved ? translate('Reopen') : translate('Resolve')}
          </button>
        )}
        {!readOnly && (
          <button type="button" className="comment-card-btn icon" title={translate('Delete comment')} aria-label={translate('Delete comment')} onClick={onDelete}>
            <UiIcon name="cross" size={12} />
          </button>
        )}
      </div>
      {collapsed ? (
        <p className="comment-card-text collapsed">{comment.text || translate('(empty comment)')}</p>
      ) : (
        <textarea
          ref={field}
          className="comment-card-field"
          value={comment.text}
          rows={rows}
          readOnly={readOnly}
          placeholder={translate('Write a comment…')}
          aria-label={translate('Comment')}
          onFocus={onFocusField}
          onChange={(event) => onChange({ text: event.target.value })}
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            event.stopPropagation();
            onEscape();
          }}
        />
      )}
    </div>
  );
}

export function CommentMargin({
  editor,
  comments,
  activeId,
  readOnly,
  tick,
  placeRef,
  rowRef,
  onActivate,
  onCommentsChange,
}: {
  editor: Editor;
  comments: Comment[];
  activeId: string | null;
  readOnly: boolean;
  /** Changes whenever the text or the window changed: the cards are placed again. */
  tick: number;
  /** Receives the placement, for moving the cards without drawing them anew. */
  placeRef?: RefObject<(() => void) | null>;
  rowRef: RefObject<HTMLDivElement | null>;
  onActivate: (id: string, select: boolean) => void;
  onCommentsChange: (comments: Comment[]) => void;
}) {
  const ranges = useMemo(() => commentRangesOf(editor.state), [editor, tick]);
  const anchored = comments.filter((c) => ranges.has(c.id)).sort((a, b) => ranges.get(a.id)!.from - ranges.get(b.id)!.from);
  const orphans = comments.filter((c) => !ranges.has(c.id));
  const cards = useRef(new Map<string, HTMLDivElement>());
  const orphanBlock = useRef<HTMLDivElement>(null);
  const margin = useRef<HTMLDivElement>(null);

  const place = () => {
    const row = rowRef.current;
    if (!row || editor.isDestroyed) return;
    const rowTop = row.getBoundingClientRect().top;
    const now = commentRangesOf(editor.state);
    const wanted = anchored.map((c) => {
      try {
        return editor.view.coordsAtPos((now.get(c.id) ?? ranges.get(c.id)!).from).top - rowTop;
      } catch {
        return 0;
      }
    });
    const elements = anchored.map((c) => cards.current.get(c.id));
    const { tops, floor } = placeCards(wanted, elements.map((e) => e?.offsetHeight ?? 0));
    elements.forEach((element, i) => {
      if (element) element.style.top = `${tops[i]}px`;
    });
    let bottom = floor;
    if (orphanBlock.current) {
      orphanBlock.current.style.top = `${floor}px`;
      bottom = floor + orphanBlock.current.offsetHeight + GAP;
    }
    if (margin.current) margin.current.style.minHeight = `${bottom}px`;
  };
  useLayoutEffect(place);
  useLayoutEffect(() => {
    if (!placeRef) return;
    placeRef.current = place;
    return () => {
      placeRef.current = null;
    };
  });

  const change = (id: string, patch: Partial<Comment>) =>
    onCommentsChange(comments.map((c) => (c.id === id ? { ...c, ...patch, modified_at: new Date().toISOString() } : c)));

  const remove = (id: string) => {
    const type = editor.schema.marks.comment;
    if (type && !editor.isDestroyed) {
      const tr = editor.state.tr.removeMark(0, editor.state.doc.content.size, type.create({ id }));
      if (tr.docChanged) editor.view.dispatch(tr);
    }
    onCommentsChange(comments.filter((c) => c.id !== id));
  };

  const card = (comment: Comment, orphan: boolean) => (
    <CommentCard
      key={comment.id}
      comment={comment}
      active={comment.id === activeId}
      orphan={orphan}
      readOnly={readOnly}
      cardRef={
        orphan
          ? undefined
          : (element) => {
              if (element) cards.current.set(comment.id, element);
              else cards.current.delete(comment.id);
            }
      }
      onPress={() => onActivate(comment.id, !orphan)}
      onFocusField={() => onActivate(comment.id, false)}
      onChange={(patch) => change(comment.id, patch)}
      onDelete={() => remove(comment.id)}
      onEscape={() => editor.commands.focus()}
    />
  );

  return (
    <aside className="comment-margin" ref={margin} aria-label={translate('Comments')}>
      {anchored.map((c) => card(c, false))}
      {orphans.length > 0 && (
        <div className="comment-orphans" ref={orphanBlock}>
          <h4 className="comment-orphans-title">{translate('Comments whose text was deleted')}</h4>
          {orphans.map((c) => card(c, true))}
        </div>
      )}
    </aside>
  );
}
