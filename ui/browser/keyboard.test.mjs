// The start screen with the keyboard alone, the focus inside dialogs, and the
// layout at the window's minimum size, against the real core.
import assert from 'node:assert/strict';
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  callCore,
  callsOf,
  ok,
  projectOnDisk,
  recordCommands,
  screenshot,
  withPage,
  workspaceShows,
  writeMarker,
} from './harness.mjs';

/** What has the focus: its text (or its id) and whether it lies inside a dialog. */
const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return {
      text: element?.id || element?.textContent?.trim() || '',
      role: element?.getAttribute('role') ?? '',
      inDialog: !!element?.closest('.dialog'),
    };
  });

/** Presses Tab until the focused element matches, at most `limit` times. */
async function tabTo(page, matches, limit = 40) {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press('Tab');
    const now = await focused(page);
    if (matches(now)) return now;
  }
  throw new Error('Tab never reached the element');
}

/** Tab and Shift+Tab, many times round, never take the focus out of the open dialog. */
async function assertFocusStaysInDialog(page, what) {
  for (const key of ['Tab', 'Shift+Tab']) {
    for (let i = 0; i < 14; i++) {
      await page.keyboard.press(key);
      const now = await focused(page);
      assert.ok(now.inDialog, `${what}: ${key} ×${i + 1} left the dialog for “${now.text}”`);
    }
  }
}


test('a project is created from the start screen with the keyboard alone', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await page.locator('.template-card').first().waitFor();
    const first = await tabTo(page, (f) => f.role === 'option');
    assert.match(first.text, /Getting Started/);
    // Arrows move the focus through the cards; Enter chooses one.
    await page.keyboard.press('ArrowRight');
    assert.match((await focused(page)).text, /Writing Basics/);
    assert.equal(await page.locator('.template-card.selected').count(), 0);
    await page.keyboard.press('Enter');
    await page.locator('.template-card.selected').filter({ hasText: 'Writing Basics' }).waitFor();
    await screenshot(page, 'start-keyboard-chosen');
    assert.equal(await page.getByRole('button', { name: 'Open', exact: true }).isDisabled(), false);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press(' ');
    await page.locator('.template-card.selected').filter({ hasText: 'Getting Started' }).waitFor();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press(' ');
    // A second Enter on the chosen card opens it, as a double click does.
    await page.keyboard.press('Enter');
    const dialog = page.locator('.new-project-dialog');
    await dialog.waitFor();
    assert.match(await dialog.innerText(), /Writing Basics/);
    assert.equal((await focused(page)).text, 'project-name');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Typed Novel');
    await tabTo(page, (f) => f.text === 'Create Project', 10);
    await page.keyboard.press('Enter');
    await workspaceShows(page, 'Typed Novel');
    const current = ok(await callCore(server, 'get_current_project'));
    assert.equal(current.name, 'Typed Novel');
  });
});

test('a recent project is reopened with the keyboard alone', async (t) => {
  await withPage(t, async (page, server) => {
    const older = await projectOnDisk(server, 'Older Book');
    await projectOnDisk(server, 'Newer Book');
    await page.goto(server.url);
    await page.locator('.template-card').first().waitFor();
    await tabTo(page, (f) => f.text === 'Open Recent');
    await page.keyboard.press('Enter');
    const dialog = page.locator('.recent-dialog');
    await dialog.locator('.recent-item').nth(1).waitFor();
    // The rows are the dialog's field: the focus is on the first one.
    await page.waitForFunction(() => document.activeElement?.classList.contains('recent-item'));
    assert.match((await focused(page)).text, /Newer Book/);
    await page.keyboard.press('ArrowDown');
    assert.match((await focused(page)).text, /Older Book/);
    await page.keyboard.press('Enter');
    await dialog.locator('.recent-item.selected').filter({ hasText: 'Older Book' }).waitFor();
    await screenshot(page, 'open-recent-keyboard');
    await page.keyboard.press('Enter');
    await workspaceShows(page, 'Older Book');
    assert.equal(ok(await callCore(server, 'get_current_project')).path, older);
  });
});

test('Tab stays inside every start-screen dialog, and Escape does what each one says', async (t) => {
  await withPage(t, async (page, server) => {
    const shared = await projectOnDisk(server, 'Shared');
    await page.goto(server.url);
    await page.locator('.template-card').first().waitFor();

    // New Project: Escape keeps it, with what was typed; focus cannot reach the categories behind it.
    const card = await tabTo(page, (f) => f.role === 'option');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    const create = page.locator('.new-project-dialog');
    await create.waitFor();
    await page.keyboard.type(' of Mine');
    await assertFocusStaysInDialog(page, 'New Project');
    await page.keyboard.press('Escape');
    assert.equal(await create.locator('#project-name').inputValue(), 'Untitled Project of Mine');
    await create.getByRole('button', { name: 'Cancel' }).click();
    await create.waitFor({ state: 'detached' });
    // The focus goes back where it was.
    assert.equal((await focused(page)).text, card.text);

    // Open Recent: Escape keeps it.
    await page.getByRole('button', { name: 'Open Recent' }).click();
    const recent = page.locator('.recent-dialog');
    await recent.locator('.recent-item').waitFor();
    await assertFocusStaysInDialog(page, 'Open Recent');
    await page.keyboard.press('Escape');
    assert.equal(await recent.count(), 1);
    await recent.getByRole('button', { name: 'Close' }).click();
    await recent.waitFor({ state: 'detached' });

    // The guide: Escape closes it and the focus returns to the tip's button.
    await page.getByRole('button', { name: 'How do I set it up?' }).focus();
    await page.keyboard.press('Enter');
    const guide = page.locator('.cloud-guide');
    await guide.waitFor();
    await assertFocusStaysInDialog(page, 'the guide');
    await page.keyboard.press('Escape');
    await guide.waitFor({ state: 'detached' });
    assert.equal((await focused(page)).text, 'How do I set it up?');

    // Open elsewhere: Escape cancels, and nothing is opened.
    const calls = await recordCommands(page);
    writeMarker(shared, { name: 'Desk', state: 'open', heartbeat: new Date() });
    await server.answerDialog(shared);
    await page.getByRole('button', { name: 'Open Existing File' }).click();
    const elsewhere = page.getByRole('dialog');
    await elsewhere.filter({ hasText: 'This project is open on Desk' }).waitFor();
    assert.equal((await focused(page)).text, 'Open read-only');
    await assertFocusStaysInDialog(page, 'open elsewhere');
    await page.keyboard.press('Escape');
    await elsewhere.waitFor({ state: 'detached' });
    assert.equal(callsOf(calls, 'open_project_at_path').length, 0);
  });
});

test('a Locate whose file does not open keeps the recent entry', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const lost = await projectOnDisk(server, 'Lost');
    mkdirSync(join(server.home, 'Moved'));
    renameSync(lost, join(server.home, 'Moved', 'Lost.wmr'));
    const broken = join(server.home, 'Moved', 'Broken.wmr');
    writeFileSync(broken, 'not a project');
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Recent' }).click();
    const row = page.locator('.recent-item').filter({ hasText: 'Lost' });
    await server.answerDialog(broken);
    await row.getByRole('button', { name: 'Locate…' }).click();
    await page.locator('.status-message').filter({ hasText: 'Failed to open project:' }).waitFor();
    assert.equal(callsOf(calls, 'remove_recent_project').length, 0);
    assert.deepEqual(
      ok(await callCore(server, 'list_recent_projects')).map((r) => r.path),
      [lost],
    );
  });
});

test('at the minimum window size a whole row of cards is in view, in English and Spanish', async (t) => {
  for (const language of ['en', 'es']) {
    await t.test(language, async (st) => {
      await withPage(st, async (page, server) => {
        const prefs = ok(await callCore(server, 'get_preferences'));
        ok(await callCore(server, 'update_preferences', { prefs: { ...prefs, general: { ...prefs.general, language } } }));
        const categories = ok(await callCore(server, 'list_categories'));
        await page.setViewportSize({ width: 860, height: 580 });
        await page.goto(server.url);
        await page.locator('.sync-tip').waitFor();
        for (const [index, category] of categories.entries()) {
          const count = ok(await callCore(server, 'list_templates', { category: category.id })).length;
          await page.locator('.category-item').nth(index).click();
          await page.waitForFunction(
            ([at, n]) =>
              document.querySelectorAll('.category-item')[at]?.classList.contains('active') &&
              document.querySelectorAll('.template-card').length === n,
            [index, count],
          );
          const view = await page.evaluate(() => {
            const main = document.querySelector('.templates-main').getBoundingClientRect();
            const cards = [...document.querySelectorAll('.template-card')];
            const firstRow = cards.filter((card) => card.offsetTop === cards[0].offsetTop);
            const boxes = firstRow.map((card) => card.getBoundingClientRect());
            const tip = document.querySelector('.sync-tip');
            return {
              inView: boxes.every((box) => box.top >= main.top && box.bottom <= main.bottom),
              bottoms: boxes.map((box) => Math.round(box.bottom)),
              mainBottom: Math.round(main.bottom),
              // The tip's buttons keep their labels on one line each.
              wrappedButtons: [...tip.querySelectorAll('button')].filter((b) => b.getClientRects().length > 1 || b.offsetHeight > 30).length,
            };
          });
          assert.ok(view.inView, `${category.id}: cards end at ${view.bottoms}, the view at ${view.mainBottom}`);
          assert.equal(view.wrappedButtons, 0, `${category.id}: a tip button wraps its label`);
          if (index === 0) await screenshot(page, `start-minimum-${language}`);
        }

        // New Project keeps its width while a long name without spaces is typed.
        await page.locator('.template-card').first().dblclick();
        const dialog = page.locator('.new-project-dialog');
        await dialog.waitFor();
        const width = (await dialog.boundingBox()).width;
        await dialog.locator('#project-name').fill('N'.repeat(118));
        const after = await dialog.evaluate((box) => ({
          width: box.getBoundingClientRect().width,
          overflows: [...box.querySelectorAll('*')].some((e) => e.getBoundingClientRect().right > box.getBoundingClientRect().right + 0.5),
        }));
        assert.equal(after.width, width);
        assert.equal(after.overflows, false);
        await screenshot(page, `new-project-long-name-${language}`);
      });
    });
  }
});
