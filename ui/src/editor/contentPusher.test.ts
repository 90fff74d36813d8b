import { getSchema, type Editor } from '@tiptap/core';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContentPusher, PUSH_DELAY_MS } from './contentPusher';
import { editorExtensions } from './schema/extensions';

const schema = getSchema(editorExtensions());

const doc = (text: string) => ({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] });

describe('content pusher', () => {
  let text = 'one two';
  const editor = {
    get state() {
      return { doc: schema.nodeFromJSON(doc(text)) };
    },
  } as unknown as Editor;
  let sent: { text: string; words: number }[];
  let fail = false;
  let pusher: ContentPusher;

  beforeEach(() => {
    vi.useFakeTimers();
    sent = [];
    fail = false;
    text = 'one two';
    pusher = new ContentPusher(
      () => editor,
      () => (content, words) => {
        sent.push({ text: (content.blocks[0] as { spans: { text: string }[] }).spans[0].text, words });
        return fail ? Promise.reject('refused') : Promise.resolve();
      },
    );
  });
  afterEach(() => vi.useRealTimers());

  it('pushes once, 800 ms after the last of several changes, with the word count', () => {
    pusher.schedulePush();
    vi.advanceTimersByTime(PUSH_DELAY_MS - 1);
    pusher.schedulePush();
    vi.advanceTimersByTime(PUSH_DELAY_MS - 1);
    expect(sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([{ text: 'one two', words: 2 }]);
    vi.advanceTimersByTime(PUSH_DELAY_MS * 3);
    expect(sent).toHaveLength(1);
  });

  it('pushes at once on a flush and sends nothing when nothing changed', async () => {
    await pusher.pushNow();
    expect(sent).toEqual([]);
    pusher.schedulePush();
    await pusher.pushNow();
    expect(sent).toHaveLength(1);
    vi.advanceTimersByTime(PUSH_DELAY_MS);
    expect(sent).toHaveLength(1);
  });

  it('keeps a refused push pending, so the next flush sends the text again', async () => {
    fail = true;
    pusher.schedulePush();
    await pusher.pushNow();
    expect(pusher.hasChanges).toBe(true);
    fail = false;
    text = 'one two three';
    await pusher.pushNow();
    expect(sent.map((s) => s.text)).toEqual(['one two', 'one two three']);
    expect(pusher.hasChanges).toBe(false);
  });

  it('never pushes a text it was told is broken', async () => {
    pusher.disabled = true;
    pusher.schedulePush();
    await pusher.pushNow();
    vi.advanceTimersByTime(PUSH_DELAY_MS);
    expect(sent).toEqual([]);
  });
});
