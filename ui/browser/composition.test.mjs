// Composition mode and the pomodoro against the real core: every word
// written in the mode and around it is kept, a bar change made just before
// leaving is saved, and the pomodoro's notice and day under a set clock.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, screenshot, withPage } from './harness.mjs';
import { chooseWallpaper, createProject, newDocument, storedText, until } from './steps.mjs';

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
    // Without a wallpaper file its toggle is off and says where to choose one.
    const toggle = mode.getByRole('button', { name: 'Wallpaper' });
    assert.equal(await toggle.isDisabled(), true);
    assert.equal(await toggle.getAttribute('title'), 'Choose a wallpaper in Preferences → Personalization first');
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

test('composition mode shows the chosen wallpaper, tinted with its background, and keeps the choice', async (t) => {
  await withPage(t, async (page, server) => {
    // An orange picture with a blue band.
    await chooseWallpaper(page, server, { base: '#e07020', band: '#2050c0', type: 'image/jpeg' }, { visibility: 0.7, panel_opacity: 0.8, blur_px: 6 });
    await page.goto(server.url);
    await createProject(page, 'Wallpaper');
    const id = await newDocument(page, server);
    await page.keyboard.type('Words over the picture.');
    // In the workspace the text column is the translucent editor surface over the wallpaper.
    const column = await page.locator('.rt-editor-content').evaluate((el) => getComputedStyle(el).backgroundColor);
    assert.match(column, /^rgba\(\d+, \d+, \d+, 0\.8\)$/);
    await screenshot(page, 'workspace-wallpaper');
    await page.keyboard.press('F11');
    const mode = page.locator('.composition-root');
    await mode.locator('.ProseMirror[contenteditable="true"]').waitFor();
    assert.equal(await mode.locator('.composition-wallpaper').count(), 0);
    const toggle = mode.getByRole('button', { name: 'Wallpaper' });
    assert.equal(await toggle.getAttribute('title'), 'Show the wallpaper behind the page, tinted with the background colour');
    await toggle.click();
    await mode.locator('.composition-wallpaper').waitFor();
    const look = await mode.evaluate((root) => {
      const image = root.querySelector('.composition-wallpaper-image');
      const url = /^url\("(.*)"\)$/.exec(image.style.backgroundImage)?.[1];
      return new Promise((done) => {
        const probe = new Image();
        probe.onload = () =>
          done({
            url,
            width: probe.naturalWidth,
            filter: image.style.filter,
            inset: image.style.inset,
            tint: root.querySelector('.composition-wallpaper-tint').style.backgroundColor,
            pageBlur: getComputedStyle(root.querySelector('.composition-page')).backdropFilter,
            page: root.style.getPropertyValue('--composition-page'),
          });
        probe.onerror = () => done({ url, width: 0 });
        probe.src = url;
      });
    });
    assert.equal(look.width, 160, `the wallpaper ${look.url} is the stored picture`);
    assert.deepEqual([look.filter, look.inset, look.pageBlur], ['blur(6px)', '-12px', 'blur(12px)']);
    // The default background #2b2620 at 1 − visibility; the opaque page turned translucent.
    assert.equal(look.tint, 'rgba(43, 38, 32, 0.3)');
    assert.equal(look.page, 'rgba(247, 243, 234, 0.82)');
    await mode.locator('.ProseMirror').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' And more.');
    await screenshot(page, 'composition-wallpaper');
    await page.keyboard.press('Escape');
    await mode.waitFor({ state: 'detached' });
    await until(async () => (await storedText(server, id)) === 'Words over the picture. And more.', 'every word reaching the core');
    await until(async () => {
      const { composition } = ok(await callCore(server, 'get_preferences'));
      return composition.use_wallpaper === true && composition.page_opacity === 0.82;
    }, 'the wallpaper choice being saved');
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
