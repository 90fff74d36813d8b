// Organising and formatting in the workspace against the real core: binder
// drag and drop and keys, the menus' rules, the format bar, comments, the
// split panes, and the workspace's look at both window sizes.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { callCore, callsOf, ok, recordCommands, screenshot, withPage, workspaceShows } from './harness.mjs';

/**
 * A Blank project with the given items under the Manuscript (title, or
 * [title, kind, parent title]), opened in the page. Resolves with the ids by
 * title (the roots by kind) and the project file's `path`.
 */
async function openProjectWith(page, server, name, items) {
  const opened = ok(await callCore(server, 'create_project', { args: { name, template_id: 'blank/blank', directory: join(server.home, 'Documents'), author: null } }));
  const rows = ok(await callCore(server, 'get_current_project')).binder;
  const ids = Object.fromEntries(rows.filter((r) => r.kind.endsWith('_root')).map((r) => [r.kind, r.id]));
  ids.path = opened.path;
  for (const item of items) {
    const [title, kind = 'document', parent] = Array.isArray(item) ? item : [item];
    ids[title] = ok(await callCore(server, 'create_document', { parent: ids[parent ?? 'draft_root'], kind, title })).id;
  }
  ok(await callCore(server, 'save_current_project'));
  ok(await callCore(server, 'close_project'));
  await page.goto(server.url);
  await openRecent(page, name);
  return ids;
}

async function openRecent(page, name) {
  await page.getByRole('button', { name: 'Open Recent' }).click();
  await page.locator('.recent-item').filter({ hasText: name }).click();
  await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
  await workspaceShows(page, name);
}

async function closeAndReopen(page, name) {
  await page.locator('.menubar-button', { hasText: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Close Project' }).click();
  await page.locator('.templates-root').waitFor();
  await openRecent(page, name);
}

/** The binder row whose title is exactly `title`. */
const row = (page, title) => page.locator('.binder-row').filter({ has: page.locator('.binder-title', { hasText: new RegExp(`^${title}$`) }) });

const titlesUnder = async (server, parentId) => {
  const rows = ok(await callCore(server, 'get_current_project')).binder;
  return rows.filter((r) => r.parent === parentId).sort((a, b) => a.order - b.order).map((r) => r.title);
};

const editable = (page) => page.locator('.ProseMirror[contenteditable="true"]');

/** Selects one word of the text as a writer does, with a double click. */
async function selectWord(page, word) {
  const box = await page.evaluate((w) => {
    const root = document.querySelector('.ProseMirror');
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.data.indexOf(w);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + w.length);
      const r = range.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }
    return null;
  }, word);
  await page.mouse.dblclick(box.x, box.y);
  await page.waitForFunction((w) => window.getSelection()?.toString().trim() === w, word);
}

async function waitForCore(probe, what) {
  for (let i = 0; i < 200; i++) {
    const value = await probe();
    if (value) return value;
    await new Promise((done) => setTimeout(done, 50));
  }
  assert.fail(`${what} never happened`);
}

test('rows are dragged to a new place, never into themselves, and never into the text', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Drag', ['A', 'B', 'C', ['Part', 'folder'], ['Scene', 'document', 'Part']]);
    const calls = await recordCommands(page);
    // A onto the lower quarter of C: after it.
    const box = await row(page, 'C').boundingBox();
    await row(page, 'A').dragTo(row(page, 'C'), { targetPosition: { x: 40, y: box.height - 2 } });
    await waitForCore(async () => (await titlesUnder(server, ids.draft_root)).join() === 'B,C,A,Part', 'the move');
    assert.deepEqual(callsOf(calls, 'move_document').map((c) => c.args), [{ id: ids.A, newParent: ids.draft_root, index: 2 }]);

    // A folder onto its own child is refused: nothing is sent.
    await row(page, 'Part').click();
    await row(page, 'Scene').waitFor();
    await row(page, 'Part').dragTo(row(page, 'Scene'));
    // A row dropped on the text types nothing into it.
    await row(page, 'B').click();
    await editable(page).click();
    await page.keyboard.type('Only this.');
    await row(page, 'C').dragTo(editable(page));
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    assert.equal(callsOf(calls, 'move_document').length, 1);
    assert.equal(await editable(page).innerText(), 'Only this.');

    await closeAndReopen(page, 'Drag');
    assert.deepEqual(await page.locator('.binder-title').allInnerTexts(), ['Manuscript', 'B', 'C', 'A', 'Part', 'Research', 'Trash']);
  });
});

test('bold from the format bar, 12 pt space after and a comment survive closing at once', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Marked', ['Chapter']);
    await row(page, 'Chapter').click();
    await editable(page).click();
    await page.keyboard.type('Plain and bold words.');
    // "bold" by the bar.
    await selectWord(page, 'bold');
    await page.locator('.formatbar').getByRole('button', { name: 'Bold (Ctrl+B)' }).click();
    await page.locator('.ProseMirror strong', { hasText: 'bold' }).waitFor();
    // 12 pt after the paragraph.
    await page.locator('.formatbar').getByRole('button', { name: 'Paragraph formatting…' }).click();
    const dialog = page.locator('.paragraph-dialog');
    await dialog.getByLabel('Space after (pt)').fill('12');
    await dialog.getByRole('button', { name: 'Apply' }).click();
    await dialog.waitFor({ state: 'detached' });
    // A comment on "Plain".
    await selectWord(page, 'Plain');
    await page.locator('.formatbar').getByRole('button', { name: 'Add comment' }).click();
    await page.locator('.comment-card.active textarea:focus').waitFor();
    await page.keyboard.type('Say more here.');
    await screenshot(page, 'workspace-comment');
    // Close at once: nothing waits for the pushes' own timers.
    await page.locator('.menubar-button', { hasText: 'File' }).click();
    await page.getByRole('menuitem', { name: 'Close Project' }).click();
    await page.locator('.templates-root').waitFor();

    ok(await callCore(server, 'open_project_at_path', { path: ids.path }));
    const doc = ok(await callCore(server, 'get_document', { id: ids.Chapter }));
    const [block] = doc.content.blocks;
    assert.equal(block.attrs.space_after, 12);
    const spans = block.spans.map((s) => [s.text, (s.marks ?? []).map((m) => m.type).join()]);
    assert.deepEqual(spans, [['Plain', 'comment'], [' and ', ''], ['bold', 'bold'], [' words.', '']]);
    assert.equal(doc.comments.length, 1);
    assert.equal(doc.comments[0].text, 'Say more here.');
    assert.equal(block.spans[0].marks[0].id, doc.comments[0].id);
  });
});

test('a split on one document keeps the second pane read-only, and typing then swapping at once loses nothing', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Panes', ['Only']);
    await row(page, 'Only').click();
    await editable(page).click();
    await page.keyboard.type('Written in the first pane.');
    // The only text of the project: both panes show it, the second read-only.
    await page.getByRole('button', { name: 'Vertical' }).click();
    const panes = page.locator('.editor-pane');
    await panes.nth(1).locator('.ProseMirror').waitFor();
    await page.locator('.split-lock-warning').waitFor();
    assert.equal(await panes.nth(0).locator('.ProseMirror').getAttribute('contenteditable'), 'true');
    assert.equal(await panes.nth(1).locator('.ProseMirror').getAttribute('contenteditable'), 'false');
    await screenshot(page, 'workspace-split-locked');

    // A second document: the second pane shows it editable; type in the first and swap at once.
    await page.getByRole('button', { name: 'Single' }).click();
    await page.locator('.binder-header').getByRole('button', { name: 'New Document' }).click();
    await row(page, 'Untitled Document').waitFor();
    const other = (await ok(await callCore(server, 'get_current_project'))).binder.find((r) => r.title === 'Untitled Document').id;
    await page.getByRole('button', { name: 'Horizontal' }).click();
    await panes.nth(1).locator('.ProseMirror[contenteditable="true"]').waitFor();
    await panes.nth(0).locator('.ProseMirror').click();
    await page.keyboard.press('End');
    await page.keyboard.type(' And more.');
    await page.getByRole('button', { name: 'Swap' }).click();
    await panes.nth(1).locator('.ProseMirror', { hasText: 'And more.' }).waitFor();
    await panes.nth(1).locator('.ProseMirror').click();
    await page.keyboard.press('End');
    await page.keyboard.type(' Swapped.');
    await panes.nth(0).locator('.ProseMirror').click();
    await page.keyboard.type('Second text.');
    await closeAndReopen(page, 'Panes');
    ok(await callCore(server, 'save_current_project'));
    const text = async (id) => ok(await callCore(server, 'get_document', { id })).content.blocks.flatMap((b) => b.spans ?? []).map((s) => s.text).join('');
    assert.equal(await text(ids.Only), 'Written in the first pane. And more. Swapped.');
    assert.equal(await text(other), 'Second text.');
  });
});
