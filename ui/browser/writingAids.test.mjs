// The writing aids against the real core: spelling underlines, its menu and
// the personal dictionary, and pasted text cut into lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, holdCommand, ok, withPage } from './harness.mjs';
import { closeProject, createProject, newDocument, storedText, until } from './steps.mjs';

const misspelled = (page, word) => page.locator('.ProseMirror .wm-misspelled').filter({ hasText: new RegExp(`^${word}$`) });

test('a misspelling is underlined after the pause, fixed from the menu, and a dictionary word stays accepted after a reopen', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Spell');
    ok(await callCore(server, 'set_spell_language', { language: 'en' }));
    const id = await newDocument(page, server);
    await page.keyboard.type('I saw teh cat');
    await misspelled(page, 'teh').waitFor();

    // The menu opens where the writer clicked, over the whole window: the
    // pane's scroller contains its layout, so a menu drawn inside it would be
    // placed and clipped by the scroller instead.
    const word = await misspelled(page, 'teh').boundingBox();
    const at = { x: word.x + word.width / 2, y: word.y + word.height / 2 };
    await page.mouse.click(at.x, at.y, { button: 'right' });
    const menu = await page.getByRole('menu').boundingBox();
    assert.ok(Math.abs(menu.x - at.x) <= 8 && Math.abs(menu.y - at.y) <= 8, `menu at ${menu.x},${menu.y}, clicked at ${at.x},${at.y}`);
    assert.equal(await page.locator('.pane-scroll .ctx-menu').count(), 0);
    await page.getByRole('menuitem', { name: 'the', exact: true }).click();
    await until(async () => (await storedText(server, id)) === 'I saw the cat', 'the correction being stored');
    assert.equal(await page.locator('.ProseMirror .wm-misspelled').count(), 0);

    await page.keyboard.press('End');
    await page.keyboard.type(' zorblax.');
    await misspelled(page, 'zorblax').click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Add “zorblax” to Dictionary' }).click();
    await misspelled(page, 'zorblax').waitFor({ state: 'detached' });
    await page.keyboard.press('Control+s');
    await page.locator('.status-message').filter({ hasText: 'Project saved' }).waitFor();
    await closeProject(page);

    await page.getByRole('button', { name: 'Open Recent' }).click();
    await page.locator('.recent-item').filter({ hasText: 'Spell' }).click();
    await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
    await page.locator('.binder-row').filter({ hasText: 'Untitled' }).first().click();
    await page.locator('.ProseMirror').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' wrold');
    await misspelled(page, 'wrold').waitFor();
    assert.equal(await misspelled(page, 'zorblax').count(), 0);
  });
});

test('pasted plain text cut at a fixed width becomes one paragraph; a short list stays as it is', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Paste');
    const id = await newDocument(page, server);
    const lines = [
      'It was the best of times, it was the worst of times, it was the age of',
      'wisdom, it was the age of foolishness, it was the epoch of belief, it',
      'was the epoch of incredulity, it was the season of Light, it was the',
      'season of Darkness, it was the spring of hope, it was the winter of',
      'despair, we had everything before us, we had nothing before us.',
    ];
    const paste = (text) =>
      page.evaluate((value) => {
        const data = new DataTransfer();
        data.setData('text/plain', value);
        document.querySelector('.ProseMirror').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, text);
    await paste(lines.join('\n'));
    await page.keyboard.press('Enter');
    await paste('Milk\nEggs\nBread');
    await until(async () => (await storedText(server, id)).endsWith('Bread'), 'the pasted text being stored');
    assert.deepEqual((await storedText(server, id)).split('\n'), [lines.join(' '), 'Milk', 'Eggs', 'Bread']);
  });
});

test('words selected right before the colour pop-up takes the focus stay selected while an underline arrives: the colour goes to them', async (t) => {
  await withPage(t, async (page, server) => {
    // The spelling answers wait until the pop-up is open.
    const release = await holdCommand(page, server, 'spell_check');
    await page.goto(server.url);
    await createProject(page, 'Colour');
    ok(await callCore(server, 'set_spell_language', { language: 'en' }));
    const id = await newDocument(page, server);
    await page.keyboard.type('Plain start. Red wordz');
    // As Shift+Home followed at once by the focus moving: the browser tells
    // of the new selection only after the editor lost the focus.
    await page.evaluate(() => {
      const selection = window.getSelection();
      selection.modify('extend', 'backward', 'word');
      selection.modify('extend', 'backward', 'word');
      document.querySelector('.formatbar [aria-label="Text color"]').focus();
    });
    await page.keyboard.press('Enter');
    const popup = page.locator('.formatbar-popup');
    const red = popup.getByRole('button', { name: '#c00000' });
    await red.waitFor();
    release();
    await misspelled(page, 'wordz').waitFor();
    await red.focus();
    await page.keyboard.press('Enter');
    await popup.waitFor({ state: 'detached' });
    await until(async () => {
      const { content } = ok(await callCore(server, 'get_document', { id }));
      const spans = content.blocks[0]?.spans ?? [];
      const coloured = spans.filter((s) => (s.marks ?? []).some((m) => m.type === 'color' && m.hex === '#c00000')).map((s) => s.text);
      return coloured.join('') === 'Red wordz' && spans.map((s) => s.text).join('') === 'Plain start. Red wordz';
    }, 'the colour on the selected words being stored');
  });
});
