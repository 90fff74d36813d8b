// The writing aids against the real core: spelling underlines, its menu and
// the personal dictionary, and pasted text cut into lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, withPage } from './harness.mjs';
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

    await misspelled(page, 'teh').click({ button: 'right' });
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
