// Composition mode and the pomodoro against the real core: every word
// written in the mode and around it is kept, a bar change made just before
// leaving is saved, and the pomodoro's notice and day under a set clock.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, screenshot, withPage } from './harness.mjs';
import { createProject, storedText, until } from './steps.mjs';

test('composition mode and back keeps every word, and a bar change right before Escape is kept', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await createProject(page, 'Compose');
    await page.keyboard.press('Control+n');
    await page.locator('.ProseMirror[contenteditable="true"]').waitFor();
    const id = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'document').id;
    await page.locator('.ProseMirror').click();
    await page.keyboard.type('Before the mode.');
    await page.keyboard.press('F11');
    const mode = page.locator('.composition-root');
    await mode.locator('.ProseMirror[contenteditable="true"]').waitFor();
    await mode.locator('.ProseMirror').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' Inside the mode.');
    await screenshot(page, 'composition-mode');
    await mode.getByRole('button', { name: '#1d2430' }).click();
    await page.keyboard.press('Escape');
    await mode.waitFor({ state: 'detached' });
    await page.locator('.pane-scroll .ProseMirror').filter({ hasText: 'Inside the mode.' }).waitFor();
    await page.locator('.pane-scroll .ProseMirror').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' After it.');
    await until(async () => (await storedText(server, id)) === 'Before the mode. Inside the mode. After it.', 'every word reaching the core');
    await until(async () => ok(await callCore(server, 'get_preferences')).composition.background === '#1d2430', 'the bar change being saved');
  });
});

test('the pomodoro tells when a sprint is done and starts a new day from 0', async (t) => {
  await withPage(t, async (page, server) => {
    await page.clock.install({ time: new Date(2025, 2, 7, 23, 20) });
    await page.goto(server.url);
    await createProject(page, 'Sprints');
    await page.getByRole('button', { name: 'Pomodoro', exact: true }).click();
    const panel = page.locator('.pomodoro-panel');
    await panel.getByRole('button', { name: 'Start' }).click();
    await page.clock.fastForward('25:01');
    await page.locator('.pomodoro-notice').filter({ hasText: 'Pomodoro done!' }).waitFor();
    await panel.filter({ hasText: '1 pomodoro today' }).waitFor();
    await page.locator('.pomodoro-notice').getByRole('button', { name: 'OK' }).click();
    // Past midnight during the break.
    await page.clock.fastForward('20:00');
    await page.locator('.status-pomodoro').click();
    await panel.filter({ hasText: '0 pomodoros today' }).waitFor();
  });
});
