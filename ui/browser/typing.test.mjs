// Typing at full speed: every character stays where it was typed, in the
// plain editor and in scrivenings, and reaches the core whole and in order.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, createBlankProject, holdCommand, ok, withPage } from './harness.mjs';

async function createProject(page, name) {
  await createBlankProject(page, name);
  return ok(await callCore(page.server, 'get_current_project')).binder.find((r) => r.kind === 'draft_root').id;
}

const paragraphsOf = (content) => content.blocks.map((b) => (b.spans ?? []).map((s) => s.text).join(''));

/** The stored paragraphs once the last one typed has arrived (or what is there after 20 s). */
async function storedParagraphs(server, id, last) {
  let now = [];
  for (let i = 0; i < 400; i++) {
    now = paragraphsOf(ok(await callCore(server, 'get_document', { id })).content);
    if (now.at(-2) === last || now.includes(last)) return now;
    await new Promise((done) => setTimeout(done, 50));
  }
  return now;
}

/**
 * Twenty runs of "{prefix}{run}p{n} alpha beta gamma" + Enter with no pause
 * between keys, 300 ms each; every paragraph must come back whole and in
 * order after the text it was typed behind (`before`), first in the editor
 * on screen and then in the core.
 */
async function typeFast(page, server, id, editor, prefix, before = []) {
  const typed = [];
  for (let run = 0; run < 20; run++) {
    const end = Date.now() + 300;
    for (let n = 0; Date.now() < end; n++) {
      const line = `${prefix}${run}p${n} alpha beta gamma`;
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
      typed.push(line);
    }
  }
  const expected = [...before, ...typed, ''];
  assert.deepEqual(await editor.locator('p').allTextContents(), expected);
  assert.deepEqual(await storedParagraphs(server, id, typed.at(-1)), expected);
}

test('typing at full speed keeps every paragraph whole and in order, in the plain editor and in scrivenings', async (t) => {
  await withPage(t, async (page, server) => {
    page.server = server;
    await page.goto(server.url);
    const manuscript = await createProject(page, 'Fast');
    const folder = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'folder', title: 'Part One' }));
    const first = ok(await callCore(server, 'create_document', { parent: folder.id, kind: 'document', title: 'Scene A' }));
    const second = ok(await callCore(server, 'create_document', { parent: folder.id, kind: 'document', title: 'Scene B' }));
    ok(await callCore(server, 'update_document', { args: { id: second.id, content: { blocks: [{ type: 'paragraph', attrs: {}, spans: [{ text: 'Already here.' }] }] } } }));
    await page.getByRole('button', { name: 'Refresh' }).click();

    await page.locator('.binder-row', { hasText: 'Part One' }).locator('.binder-chevron').click();
    await page.locator('.binder-row', { hasText: 'Scene A' }).click();
    await page.locator('.pane-title', { hasText: 'Scene A' }).waitFor();
    const plainEditor = page.locator('.pane-scroll:not(.scrivenings) .ProseMirror[contenteditable="true"]');
    await plainEditor.click();
    await typeFast(page, server, first.id, plainEditor, 'r');

    await page.locator('.binder-row', { hasText: 'Part One' }).click();
    await page.locator('.view-switch-btn', { hasText: 'Scrivenings' }).click();
    const section = page.locator('.scrivenings-section').nth(1).locator('.ProseMirror');
    await section.locator('p', { hasText: 'Already here.' }).click();
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await typeFast(page, server, second.id, section, 's', ['Already here.']);
  });
});

// A document the writer has just asked for takes the caret, and keys typed
// before it appears are kept for it.
const NEW_DOCUMENT_WAYS = [
  ['Ctrl+N', (page) => page.keyboard.press('Control+n')],
  ['the toolbar', (page) => page.locator('.toolbar').getByRole('button', { name: 'New Document (Ctrl+N)' }).click()],
];

test('words typed straight after asking for a new document go into it', async (t) => {
  await withPage(t, async (page, server) => {
    page.server = server;
    await page.goto(server.url);
    const manuscript = await createProject(page, 'Straight');
    for (const [way, ask] of NEW_DOCUMENT_WAYS) {
      const before = new Set(ok(await callCore(server, 'get_current_project')).binder.map((r) => r.id));
      await page.locator('.binder-row.root', { hasText: 'Manuscript' }).click();
      await ask(page);
      const sentence = `Typed at once after ${way}.`;
      await page.keyboard.type(sentence);
      await page.keyboard.press('Enter');
      await page.keyboard.type('Second line.');
      await page.locator('.ProseMirror p', { hasText: 'Second line.' }).waitFor();
      assert.ok(await page.locator('.ProseMirror').evaluate((el) => el.contains(document.activeElement)), `${way}: the text has the focus`);
      const id = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.parent === manuscript && !before.has(r.id)).id;
      assert.deepEqual(await storedParagraphs(server, id, sentence).then((p) => p.slice(0, 2)), [sentence, 'Second line.'], way);
    }
  });
});

test("the status bar counts the open text's words while its push is still unanswered", async (t) => {
  await withPage(t, async (page, server) => {
    page.server = server;
    await page.goto(server.url);
    await createProject(page, 'Counted');
    await page.keyboard.press('Control+n');
    await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
    // The core's answers to text pushes wait until the count has been seen.
    const release = await holdCommand(page, server, 'update_document');
    await page.keyboard.type('One two three four five.');
    const status = page.locator('.status-message');
    await status.filter({ hasText: '5 words — Untitled Document' }).waitFor();
    // A binder read meanwhile brings the core's old count, which must not show.
    const read = page.waitForResponse((r) => r.url().endsWith('/invoke') && (r.request().postData() ?? '').includes('get_current_project'));
    await page.getByRole('button', { name: 'Refresh' }).click();
    await read;
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    await page.locator('.binder-words', { hasText: '5w' }).waitFor();
    assert.match(await status.innerText(), /^5 words — Untitled Document/);
    release();
  });
});

test('a table pasted from a web page or a spreadsheet keeps its cells apart, a paragraph a row', async (t) => {
  await withPage(t, async (page, server) => {
    page.server = server;
    await page.goto(server.url);
    await createProject(page, 'Pasted');
    const manuscript = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'draft_root').id;
    await page.keyboard.press('Control+n');
    const editor = page.locator('.ProseMirror[contenteditable="true"]');
    await editor.waitFor();
    await page.keyboard.type('Before the table.');
    await page.keyboard.press('Enter');
    const html = '<meta charset="utf-8"><table><tbody><tr><td>cell1</td><td><b>cell2</b></td></tr><tr><td>cell3</td><td><p>cell4</p></td></tr></tbody></table>';
    await editor.evaluate((el, data) => {
      const transfer = new DataTransfer();
      transfer.setData('text/html', data);
      transfer.setData('text/plain', 'cell1\tcell2\ncell3\tcell4');
      el.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }));
    }, html);
    assert.deepEqual(await editor.locator('p').allTextContents(), ['Before the table.', 'cell1\tcell2', 'cell3\tcell4']);
    assert.equal(await editor.locator('strong').innerText(), 'cell2');
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    const id = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.parent === manuscript).id;
    assert.deepEqual(paragraphsOf(ok(await callCore(server, 'get_document', { id })).content), ['Before the table.', 'cell1\tcell2', 'cell3\tcell4']);
  });
});

// Blocks out of view are laid out at a stand-in height until they are first
// drawn; a card placed meanwhile must follow its text once they are, and
// while the writer types above it.
test('a comment card stays level with its text in a long chapter, as blocks above it are drawn and grow', async (t) => {
  await withPage(t, async (page, server) => {
    page.server = server;
    await page.goto(server.url);
    const manuscript = await createProject(page, 'Margins');
    const words = 'the rain fell on the hills while the river rose in the night and nobody slept'.split(' ');
    const blocks = Array.from({ length: 240 }, (_, i) => ({
      type: 'paragraph',
      attrs: {},
      spans: [{ text: Array.from({ length: 90 }, (_, w) => words[(i + w) % words.length]).join(' ') + '.' }],
    }));
    const comment = { id: '5d2c4b3a-1f0e-4d9c-8b7a-695847362514', text: 'Look again.', resolved: false, created_at: '2026-12-01T10:00:00Z', modified_at: '2026-12-01T10:00:00Z' };
    blocks[180].spans.unshift({ text: 'Marked', marks: [{ type: 'comment', id: comment.id }] });
    const doc = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'document', title: 'Long' }));
    ok(await callCore(server, 'update_document', { args: { id: doc.id, content: { blocks }, comments: [comment] } }));
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.locator('.binder-row', { hasText: 'Long' }).click();
    const card = page.locator('.comment-card');
    await card.waitFor();
    const level = () =>
      page.waitForFunction(
        () => {
          const anchor = document.querySelector('.ProseMirror .wm-comment').getBoundingClientRect().top;
          const top = document.querySelector('.comment-card').getBoundingClientRect().top;
          return Math.abs(top - (anchor - 4)) <= 1;
        },
        null,
        { timeout: 10000, polling: 'raf' },
      );
    // Drawn for the first time on the way down to it and back up.
    await page.locator('.ProseMirror .wm-comment').scrollIntoViewIfNeeded();
    await level();
    await page.locator('.ProseMirror p').nth(0).scrollIntoViewIfNeeded();
    await page.locator('.ProseMirror p').nth(90).scrollIntoViewIfNeeded();
    await page.locator('.ProseMirror .wm-comment').scrollIntoViewIfNeeded();
    await level();
    // A block just above it grows by a few lines as the writer types into it.
    await page.locator('.ProseMirror p').nth(178).click();
    await page.keyboard.press('End');
    await page.keyboard.type(' and then the storm passed over the hills and the valley and the sea beyond them'.repeat(3));
    await level();
  });
});

test('the caret stays in view while typing runs past the bottom of the pane and after a jump to the end', async (t) => {
  await withPage(t, async (page, server) => {
    page.server = server;
    await page.goto(server.url);
    await createProject(page, 'In view');
    await page.keyboard.press('Control+n');
    await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
    const caretInView = () =>
      page.waitForFunction(
        () => {
          const range = window.getSelection().getRangeAt(0);
          const caret = range.getClientRects()[0] ?? range.startContainer.parentElement.getBoundingClientRect();
          const pane = document.querySelector('.pane-scroll').getBoundingClientRect();
          return caret.top >= pane.top && caret.bottom <= pane.bottom;
        },
        null,
        { timeout: 10000, polling: 'raf' },
      );
    for (let line = 0; line < 40; line++) {
      await page.keyboard.type(`Line ${line} of a text longer than the pane.`);
      await page.keyboard.press('Enter');
    }
    await page.keyboard.type('Last');
    await caretInView();
    await page.keyboard.press('Control+Home');
    await caretInView();
    await page.keyboard.press('Control+End');
    await caretInView();
  });
});
