// The page as the headless driver serves it: it starts and shows the start
// screen with the core's catalogue.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, withPage } from './harness.mjs';

test('the start screen renders with the title bar and the catalogue', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await page.locator('.titlebar').waitFor();
    await page.locator('.templates-root').waitFor();
    assert.equal(await page.locator('.titlebar-name').innerText(), 'Wrenmoor');
    assert.equal(await page.locator('.status-version').innerText(), 'Wrenmoor 0.1.0');
    const categories = (await callCore(server, 'list_categories')).ok;
    assert.ok(categories.length > 0);
    await page.locator('.category-item').nth(categories.length - 1).waitFor();
    assert.equal(await page.locator('.category-item').count(), categories.length);
  });
});

test('the welcome screen and back', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Cancel' }).click();
    await page.locator('.welcome-root').waitFor();
    assert.match(await page.locator('.welcome-text').innerText(), /^No project is open\./);
    await page.getByRole('button', { name: 'New Project' }).click();
    await page.locator('.templates-root').waitFor();
    assert.equal(await page.locator('.import-dialog').count(), 0);
  });
});
