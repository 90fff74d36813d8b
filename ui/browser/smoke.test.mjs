// The page as the headless driver serves it: it starts, shows the start
// screen, and shows refusals as text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { missingCommands, routeCommands, withPage } from './harness.mjs';

test('the start screen renders with the title bar', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await page.locator('.titlebar').waitFor();
    await page.locator('.templates-root').waitFor();
    assert.equal(await page.locator('.titlebar-name').innerText(), 'Wrenmoor');
    assert.equal(await page.locator('.status-version').innerText(), 'Wrenmoor 0.1.0');

    const missing = await missingCommands(server, ['list_categories', 'list_templates']);
    if (missing.length) {
      // The later of the two refusals stands in the status line, as text.
      const status = page.locator('.templates-status .status-message');
      await status.filter({ hasText: /^Failed to load (categories|templates): Command list_\w+ not found$/ }).waitFor();
    } else {
      await page.locator('.category-item').first().waitFor();
      assert.equal(await page.locator('.category-item').count(), 7);
    }
  });
});

test('a refusal holding markup is shown as text', async (t) => {
  await withPage(t, async (page, server) => {
    const hostile = '<img src=x onerror="window.__injected=1"><b>bold</b>';
    await routeCommands(page, { list_categories: () => ({ err: hostile }), list_templates: () => ({ ok: [] }) });
    await page.goto(server.url);
    const status = page.locator('.templates-status .status-message');
    await status.filter({ hasText: 'Failed to load categories:' }).waitFor();
    assert.equal(await status.innerText(), `Failed to load categories: ${hostile}`);
    assert.equal(await page.locator('.templates-status img, .templates-status b').count(), 0);
    assert.equal(await page.evaluate(() => window.__injected), undefined);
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
