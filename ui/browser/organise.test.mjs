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

/** The title of the row the tree names as its active item, or null when it names none or a row that is not drawn. */
const activeRowTitle = (page) =>
  page.evaluate(() => {
    const id = document.querySelector('.binder-tree')?.getAttribute('aria-activedescendant');
    return (id && document.getElementById(id)?.querySelector('.binder-title')?.textContent) || null;
  });

test('a long folder: fast keys land on the right row, a row far down is selected, renamed while scrolled away and dragged, and a hidden row is never the active item', async (t) => {
  await withPage(t, async (page, server) => {
    const titles = Array.from({ length: 300 }, (_, i) => `Row ${i + 1}`);
    const ids = await openProjectWith(page, server, 'Long', [['Long', 'folder'], ...titles.map((title) => [title, 'document', 'Long']), ['Sub', 'document', 'Row 1']]);
    await row(page, 'Long').click();
    await row(page, 'Row 1').waitFor();
    // Only the rows in view are drawn.
    assert.ok((await page.locator('.binder-row').count()) < 100);

    // Fifty quick presses, each followed by the editor showing the row: none is lost.
    await row(page, 'Row 1').click();
    for (let i = 0; i < 50; i++) await page.keyboard.press('ArrowDown');
    await page.locator('.pane-title', { hasText: /^Row 51$/ }).waitFor();
    assert.equal(await page.locator('.binder-row.selected .binder-title').innerText(), 'Row 51');
    assert.equal(await activeRowTitle(page), 'Row 51');

    // End and back over the Trash and Research: the folder's last row, in view, the tree's active item with its place in the folder.
    for (const key of ['End', 'ArrowUp', 'ArrowUp']) await page.keyboard.press(key);
    const last = page.locator('.binder-row.selected', { hasText: 'Row 300' });
    await last.waitFor();
    await page.waitForFunction(() => {
      const tree = document.querySelector('.binder-tree').getBoundingClientRect();
      const selected = document.querySelector('.binder-row.selected').getBoundingClientRect();
      return selected.top >= tree.top && selected.bottom <= tree.bottom;
    });
    assert.deepEqual(await last.evaluate((r) => ['aria-level', 'aria-posinset', 'aria-setsize'].map((a) => r.getAttribute(a))), ['3', '300', '300']);
    assert.equal(await activeRowTitle(page), 'Row 300');

    // Renamed while the binder is scrolled to its top: the field and its text stay.
    await page.keyboard.press('F2');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('Last scene');
    await page.locator('.binder-tree').evaluate((tree) => (tree.scrollTop = 0));
    await row(page, 'Manuscript').waitFor();
    assert.equal(await page.locator('.binder-rename').inputValue(), 'Last scene');
    await page.keyboard.press('Enter');
    await waitForCore(async () => ok(await callCore(server, 'get_document', { id: ids['Row 300'] })).title === 'Last scene', 'the rename');

    // Dragged from the bottom onto the top quarter of a row above it: before that row.
    await page.locator('.binder-rename').waitFor({ state: 'detached' });
    await page.locator('.binder-tree').evaluate((tree) => (tree.scrollTop = tree.scrollHeight));
    await row(page, 'Row 298').waitFor();
    await row(page, 'Last scene').dragTo(row(page, 'Row 298'), { targetPosition: { x: 40, y: 2 } });
    await waitForCore(async () => (await titlesUnder(server, ids.Long)).slice(-4).join() === 'Row 297,Last scene,Row 298,Row 299', 'the move');
    assert.equal(await activeRowTitle(page), 'Last scene');

    // A selected row hidden by closing its parent is no longer the tree's active item.
    await page.keyboard.press('Home');
    const chevron = row(page, 'Row 1').locator('.binder-chevron');
    await chevron.click();
    await row(page, 'Sub').click();
    await chevron.click();
    await row(page, 'Sub').waitFor({ state: 'detached' });
    assert.equal(await page.locator('.binder-tree').getAttribute('aria-activedescendant'), null);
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

test('every menu and toolbar entry is enabled exactly when its rule says, for each kind of binder row', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Rules', ['Text', ['Part', 'folder'], 'Gone']);
    ok(await callCore(server, 'move_to_trash', { id: ids.Gone }));
    await page.locator('.binder-header').getByRole('button', { name: 'Refresh' }).click();
    const editing = ['Undo', 'Redo', 'Cut', 'Copy', 'Paste', 'Select All', 'Add Comment', 'Join Broken Lines'];
    // The rules, row kind by row kind: what is disabled.
    const rules = [
      ['a root', 'Research', [...editing, 'Rename', 'Duplicate', 'Take Snapshot', 'Move to Trash', 'Restore', 'Delete Permanently']],
      ['a folder', 'Part', [...editing, 'Take Snapshot', 'Restore']],
      ['a document', 'Text', ['Restore']],
      ['a trashed document', 'Gone', ['Move to Trash', 'Composition Mode']],
    ];
    for (const [what, title, disabled] of rules) {
      await row(page, title).click();
      await page.locator('.binder-row.selected').filter({ hasText: title }).waitFor();
      const seen = [];
      for (const button of await page.locator('.menubar-button').all()) {
        await button.click();
        seen.push(
          ...(await page.locator('.menubar-dropdown .menubar-entry').evaluateAll((entries) =>
            entries.map((e) => [e.querySelector('.menubar-entry-label').textContent, e.disabled]),
          )),
        );
        await page.keyboard.press('Escape');
        await page.locator('.menubar-dropdown').waitFor({ state: 'detached' });
      }
      assert.ok(seen.length > 30, `${what}: the menus list their entries`);
      const off = seen.filter(([, d]) => d).map(([label]) => label);
      assert.deepEqual([...new Set(off)].sort(), [...disabled].sort(), `${what}: the disabled menu entries`);
      const tools = await page.locator('.toolbar-btn').evaluateAll((buttons) => buttons.filter((b) => b.disabled).map((b) => b.title));
      const toolsOff = [
        ...(disabled.includes('Undo') ? ['Undo (Ctrl+Z)', 'Redo (Ctrl+Y)', 'Cut (Ctrl+X)', 'Copy (Ctrl+C)', 'Paste (Ctrl+V)'] : []),
        ...(disabled.includes('Composition Mode') ? ['Composition Mode (F11)'] : []),
      ];
      assert.deepEqual(tools, toolsOff, `${what}: the disabled toolbar buttons`);
    }
  });
});

/** What has the focus: its text, its role, and whether it lies inside a dialog. */
const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return {
      text: element?.getAttribute('aria-label') || element?.textContent?.trim() || '',
      role: element?.getAttribute('role') ?? '',
      className: element?.className ?? '',
      inDialog: !!element?.closest('.dialog'),
    };
  });

async function assertFocusStaysInDialog(page, what) {
  for (const key of ['Tab', 'Shift+Tab']) {
    for (let i = 0; i < 16; i++) {
      await page.keyboard.press(key);
      const now = await focused(page);
      assert.ok(now.inDialog, `${what}: ${key} ×${i + 1} left the dialog for “${now.text}”`);
    }
  }
}

test('the keyboard: binder keys, the key table, F10 into the menus, and Tab kept inside dialogs', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Keys', ['One', 'Two', 'Three']);
    const calls = await recordCommands(page);
    await row(page, 'One').click();
    const tree = page.locator('.binder-tree');
    await page.keyboard.press('ArrowDown');
    await page.locator('.binder-row.selected').filter({ hasText: 'Two' }).waitFor();
    // Alt+Down moves the item below its next sibling.
    await page.keyboard.press('Alt+ArrowDown');
    await waitForCore(async () => (await titlesUnder(server, ids.draft_root)).join() === 'One,Three,Two', 'the move down');
    assert.equal((await focused(page)).role, 'tree');
    // F2 renames; Enter commits.
    await page.keyboard.press('F2');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('Second');
    await page.keyboard.press('Enter');
    await row(page, 'Second').waitFor();
    // Delete moves it to the Trash.
    await page.keyboard.press('Delete');
    await waitForCore(async () => ok(await callCore(server, 'get_current_project')).binder.find((r) => r.id === ids.Two).in_trash, 'the move to the Trash');
    // Enter opens a text and puts the caret in it.
    await row(page, 'One').click();
    // Enter acts on the row the tree shows selected: wait for it, as the binder is still redrawn after the delete.
    await page.locator('.binder-row.selected').filter({ hasText: 'One' }).waitFor();
    await tree.press('Enter');
    await page.waitForFunction(() => document.activeElement?.classList.contains('ProseMirror'));

    // In the text, the editor's chords are its own: Ctrl+Shift+S strikes (no save), Ctrl+Alt+5 is a heading (no snapshot).
    await page.keyboard.type('Struck words');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.press('Control+Shift+S');
    await page.locator('.ProseMirror s', { hasText: 'Struck words' }).waitFor();
    await page.keyboard.press('Control+Alt+5');
    await page.locator('.ProseMirror h5').waitFor();
    assert.equal(callsOf(calls, 'save_current_project').length, 0);
    assert.equal(callsOf(calls, 'create_snapshot').length, 0);
    // Ctrl+5 takes a snapshot and leaves the editor as it was: its undo still takes back the heading.
    await page.keyboard.press('Control+5');
    await page.locator('.status-message').filter({ hasText: 'Snapshot of “One” taken.' }).waitFor();
    assert.equal((await focused(page)).className.includes('ProseMirror'), true);
    await page.keyboard.press('Control+z');
    await page.locator('.ProseMirror h5').waitFor({ state: 'detached' });
    assert.equal(ok(await callCore(server, 'list_snapshots', { documentId: ids.One })).length, 1);
    // Outside the text the same chord saves.
    await row(page, 'One').click();
    await page.keyboard.press('Control+Shift+S');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();

    // F10 into the menus: Right to Edit, Down into it, Escape twice gives the focus back.
    await page.mouse.move(600, 710);
    await page.keyboard.press('F10');
    assert.equal((await focused(page)).text, 'File');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await page.locator('.menubar-dropdown').waitFor();
    assert.deepEqual([(await focused(page)).className, (await focused(page)).text], ['menubar-entry', 'UndoCtrl+Z']);
    await screenshot(page, 'workspace-menu-keyboard');
    await page.keyboard.press('Escape');
    assert.equal((await focused(page)).text, 'Edit');
    await page.keyboard.press('Escape');
    assert.equal((await focused(page)).role, 'tree');
    // From the keyboard into Tools › Labels and Status…: Tab stays inside, Escape gives the focus back.
    await page.keyboard.press('F10');
    for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
    assert.equal((await focused(page)).text, 'Tools');
    await page.keyboard.press('Enter');
    for (let i = 0; i < 10 && !(await focused(page)).text.startsWith('Labels and Status'); i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.locator('.labels-dialog').waitFor();
    await assertFocusStaysInDialog(page, 'Labels and Status');
    await page.keyboard.press('Escape');
    await page.locator('.labels-dialog').waitFor({ state: 'detached' });
    assert.equal((await focused(page)).role, 'tree');
    // The paragraph dialog from the text: Tab stays inside, the caret comes back.
    await tree.press('Enter');
    await page.waitForFunction(() => document.activeElement?.classList.contains('ProseMirror'));
    await page.locator('.formatbar').getByRole('button', { name: 'Paragraph formatting…' }).click();
    await page.locator('.paragraph-dialog').waitFor();
    await assertFocusStaysInDialog(page, 'Paragraph Formatting');
    await page.keyboard.press('Escape');
    await page.locator('.paragraph-dialog').waitFor({ state: 'detached' });
    await page.waitForFunction(() => document.activeElement?.classList.contains('ProseMirror'));
    // The text colour pop-up from the keyboard: it takes the focus and keeps it, Escape hands it back.
    await page.keyboard.type('Red words');
    await page.keyboard.press('Shift+Home');
    const colour = page.locator('.formatbar').getByRole('button', { name: 'Text color' });
    await colour.focus();
    await page.keyboard.press('Enter');
    const popup = page.locator('.formatbar-popup');
    await popup.waitFor();
    for (let i = 0; i < 20; i++) {
      assert.ok(await popup.evaluate((box) => box.contains(document.activeElement)), `Tab ×${i} left the colour pop-up`);
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Escape');
    await popup.waitFor({ state: 'detached' });
    assert.equal((await focused(page)).text, 'Text color');
    await page.keyboard.press('Enter');
    await popup.getByRole('button', { name: '#000000' }).waitFor();
    assert.equal((await focused(page)).text, '#000000');
    for (let i = 0; i < 6; i++) await page.keyboard.press('Tab');
    assert.equal((await focused(page)).text, '#c00000');
    await page.keyboard.press('Enter');
    await popup.waitFor({ state: 'detached' });
    // Every letter of the words is red (the spelling marks may split the coloured span).
    await page.waitForFunction(() =>
      [...document.querySelectorAll('.ProseMirror p')].some((p) => {
        if (p.textContent !== 'Red words') return false;
        const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) if (getComputedStyle(n.parentElement).color !== 'rgb(192, 0, 0)') return false;
        return true;
      }),
    );
  });
});

test('pasted comments are dropped unless cut and pasted back in their document; deleting the open text sends nothing after it', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Paste', ['Notes', 'Other']);
    await row(page, 'Notes').click();
    await editable(page).click();
    await page.keyboard.type('Remark here.');
    await selectWord(page, 'Remark');
    await page.keyboard.press('Control+Shift+M');
    await page.locator('.comment-card.active textarea:focus').waitFor();
    await page.keyboard.type('Why?');
    // A copy pasted elsewhere in the text carries no comment.
    await selectWord(page, 'Remark');
    await page.keyboard.press('Control+c');
    await page.keyboard.press('End');
    await page.keyboard.press('Control+v');
    await page.locator('.ProseMirror', { hasText: 'Remark here.Remark' }).waitFor();
    assert.equal(await page.locator('.ProseMirror .wm-comment').count(), 1);
    // Cut and pasted back in the same document, the comment goes with its text.
    await selectWord(page, 'here');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.press('Control+x');
    await page.keyboard.press('End');
    await page.keyboard.press('Control+v');
    await page.locator('.ProseMirror', { hasText: /^here\.RemarkRemark $/ }).waitFor();
    assert.equal(await page.locator('.ProseMirror .wm-comment').count(), 1);
    assert.equal(await page.locator('.comment-card:not(.orphan)').count(), 1);
    // Copied into another document, it is plain text there.
    await selectWord(page, 'here');
    await page.keyboard.press('Control+c');
    await row(page, 'Other').click();
    await page.locator('.pane-title', { hasText: 'Other' }).waitFor();
    await editable(page).click();
    await page.keyboard.press('Control+v');
    await page.locator('.ProseMirror', { hasText: 'here' }).waitFor();
    assert.equal(await page.locator('.ProseMirror .wm-comment').count(), 0);

    // Typing and deleting the document for good at once: no push follows the deletion, no error shows.
    await page.keyboard.type(' more');
    const calls = await recordCommands(page);
    page.on('dialog', (dialog) => void dialog.accept());
    await page.locator('.menubar-button', { hasText: 'Documents' }).click();
    await page.getByRole('menuitem', { name: 'Delete Permanently' }).click();
    await row(page, 'Other').waitFor({ state: 'detached' });
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    const purged = calls.findIndex((c) => c.cmd === 'purge_document');
    assert.ok(purged >= 0);
    assert.deepEqual(calls.slice(purged).filter((c) => c.cmd === 'update_document' && c.args.args.id === ids.Other), []);
    assert.equal(await page.locator('.status-error').count(), 0);
  });
});

/** Parts of the frame that spill out of their box or the window, by what they are. */
const overflowing = (page) =>
  page.evaluate(() => {
    const out = [];
    const inWindow = (element) => {
      const r = element.getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth + 0.5 && r.bottom <= window.innerHeight + 0.5;
    };
    for (const selector of ['.menubar', '.toolbar', '.formatbar', '.split-toolbar']) {
      const element = document.querySelector(selector);
      if (!element) out.push(`${selector} is missing`);
      else if (element.scrollWidth > element.clientWidth + 0.5) out.push(`${selector} is wider than its box`);
    }
    for (const element of document.querySelectorAll('.menubar-button, .toolbar-btn, .menubar-dropdown')) {
      if (!inWindow(element)) out.push(`${element.className} “${element.textContent.trim().slice(0, 20)}” leaves the window`);
    }
    return out;
  });

test('the workspace in light and dark, English and Spanish, at 1120×720 and 860×580: nothing spills out', async (t) => {
  await withPage(t, async (page, server) => {
    const ids = await openProjectWith(page, server, 'Looks', [['Part One', 'folder'], ['The Arrival', 'document', 'Part One'], ['Departure', 'document', 'Part One'], 'Loose Notes']);
    const content = {
      blocks: [
        { type: 'heading', level: 2, attrs: {}, spans: [{ text: 'The Arrival' }] },
        {
          type: 'paragraph',
          attrs: {},
          spans: [
            { text: 'The train came in late, ' },
            { text: 'as always', marks: [{ type: 'comment', id: 'c0ffee00-0000-4000-8000-000000000001' }] },
            { text: ', and the platform smelled of rain and ' },
            { text: 'coal smoke', marks: [{ type: 'bold' }] },
            { text: '.' },
          ],
        },
      ],
    };
    const comments = [{ id: 'c0ffee00-0000-4000-8000-000000000001', text: 'Too familiar? Try another image.', resolved: false, created_at: '2026-03-02T10:15:00Z', modified_at: '2026-03-02T10:15:00Z' }];
    ok(await callCore(server, 'update_document', { args: { id: ids['The Arrival'], content, comments } }));
    for (const language of ['en', 'es']) {
      for (const theme of ['light', 'dark']) {
        const prefs = ok(await callCore(server, 'get_preferences'));
        ok(await callCore(server, 'update_preferences', { prefs: { ...prefs, general: { ...prefs.general, language, theme } } }));
        await page.setViewportSize({ width: 1120, height: 720 });
        await page.goto(server.url);
        await page.getByRole('button', { name: /^(Open Recent|Abrir reciente)$/ }).click();
        await page.locator('.recent-item').filter({ hasText: 'Looks' }).click();
        await page.locator('.recent-dialog').getByRole('button', { name: /^(Open|Abrir)$/ }).click();
        await workspaceShows(page, 'Looks');
        await row(page, 'Part One').click();
        await row(page, 'The Arrival').click();
        await page.locator('.comment-card').waitFor();
        for (const [width, height] of [[1120, 720], [860, 580]]) {
          await page.setViewportSize({ width, height });
          // The pointer off the menus, so that no button shows its hover look.
          await page.mouse.move(width / 2, height - 4);
          const name = `workspace-${theme}-${language}-${width}x${height}`;
          assert.deepEqual(await overflowing(page), [], name);
          await screenshot(page, name);
          for (const [index, button] of (await page.locator('.menubar-button').all()).entries()) {
            await button.click();
            await page.locator('.menubar-dropdown').waitFor();
            assert.deepEqual(await overflowing(page), [], `${name}, menu ${index + 1}`);
            if (index === 3) await screenshot(page, `${name}-menu`);
            await page.keyboard.press('Escape');
          }
        }
        assert.equal(await page.locator('html').getAttribute('data-theme'), theme);
        assert.equal(await page.locator('html').getAttribute('lang'), language);
      }
    }
    // A row's menu and its icon flyout stay inside the small window too.
    await row(page, 'Loose Notes').click({ button: 'right' });
    await page.locator('.ctx-submenu-entry').filter({ hasText: /Change Icon|Cambiar icono/ }).hover();
    await page.locator('.ctx-flyout').waitFor();
    const menus = await page.locator('.ctx-backdrop > div > .ctx-menu, .ctx-flyout').evaluateAll((list) => list.map((m) => m.getBoundingClientRect().toJSON()));
    for (const r of menus) assert.ok(r.left >= 0 && r.right <= 860 && r.top >= 0 && r.bottom <= 580, `a context menu at ${JSON.stringify(r)}`);
    await screenshot(page, 'workspace-row-menu-860x580');
  });
});
