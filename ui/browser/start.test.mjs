// Start-screen scenarios against the real core, as a new user meets them:
// a fresh HOME, the catalogue the core ships, projects written to disk, and
// file dialogs answered through the driver's control lines.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { test } from 'node:test';
import {
  callCore,
  callsOf,
  fileDigest,
  ok,
  OTHER_DEVICE,
  projectOnDisk,
  recordCommands,
  screenshot,
  withPage,
  workspaceShows,
  writeMarker,
} from './harness.mjs';
import { chooseWallpaper } from './steps.mjs';

async function openNewProjectDialog(page) {
  await page.locator('.category-item').filter({ hasText: 'Blank' }).click();
  await page.locator('.template-card').filter({ hasText: 'Blank' }).first().dblclick();
  const dialog = page.locator('.new-project-dialog');
  await dialog.waitFor();
  return dialog;
}

async function openExistingFile(page, server, path) {
  await server.answerDialog(path);
  await page.getByRole('button', { name: 'Open Existing File' }).click();
}

/**
 * Selects the category at index (the first is selected at entry) and waits
 * until its own templates are drawn: as many cards as the core lists, each
 * carrying the selected category's label (under All, their own ones).
 */
async function showCategory(page, index, category, templates) {
  if (index > 0) await page.locator('.category-item').nth(index).click();
  await page.waitForFunction(
    ([at, count, mixed]) => {
      const active = document.querySelectorAll('.category-item')[at];
      if (!active?.classList.contains('active')) return false;
      const label = active.querySelector('.category-label')?.textContent;
      const cards = [...document.querySelectorAll('.template-card')];
      return (
        cards.length === count &&
        (mixed || cards.every((card) => card.querySelector('.template-card-category')?.textContent === label))
      );
    },
    [index, templates.length, category.id === 'all'],
  );
}


test('the start screen shows every category and template of the catalogue', async (t) => {
  await withPage(t, async (page, server) => {
    const categories = ok(await callCore(server, 'list_categories'));
    await page.goto(server.url);
    const items = page.locator('.category-item');
    await items.nth(categories.length - 1).waitFor();
    assert.deepEqual(await items.locator('.category-label').allInnerTexts(), categories.map((c) => c.label));
    for (const [index, category] of categories.entries()) {
      const templates = ok(await callCore(server, 'list_templates', { category: category.id }));
      await showCategory(page, index, category, templates);
      await page.locator('.templates-heading').filter({ hasText: category.label }).waitFor();
      const word = templates.length === 1 ? 'template' : 'templates';
      await page.locator('.status-message').filter({ hasText: `${templates.length} ${word} available` }).waitFor();
      assert.deepEqual(
        await page.locator('.template-card .template-card-name').allInnerTexts(),
        templates.map((x) => x.name),
        category.id,
      );
      if (category.id === 'getting-started') {
        const first = templates[0];
        await page.locator('.template-card').first().click();
        assert.equal(await page.locator('.preview-text').innerText(), first.preview);
        await screenshot(page, 'start-catalogue');
      }
    }
  });
});

test('New Project refuses bad names and creates the project file, which opens', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const taken = await projectOnDisk(server, 'Taken');
    await page.goto(server.url);
    const dialog = await openNewProjectDialog(page);
    const create = dialog.getByRole('button', { name: 'Create Project' });
    const name = dialog.locator('#project-name');
    const folder = dialog.locator('#project-folder');
    const defaultFolder = ok(await callCore(server, 'get_default_project_dir'));
    assert.equal(await folder.inputValue(), defaultFolder);

    for (const [value, message] of [
      ['a'.repeat(121), 'Name is too long (max 120 characters).'],
      ['   ', 'Name cannot be empty.'],
      ['Part: One', 'Name contains illegal characters (\\ / : * ? " < > |).'],
      ['Why?', 'Name contains illegal characters (\\ / : * ? " < > |).'],
    ]) {
      await name.fill(value);
      assert.equal(await dialog.locator('.name-message').innerText(), message, JSON.stringify(value));
      assert.equal(await create.isDisabled(), true);
    }
    await screenshot(page, 'new-project-refused-name');

    // A file already in the folder blocks the name; a free one clears it.
    await folder.fill(join(server.home, 'Documents'));
    await name.fill('Taken');
    await dialog.locator('.exists-message').waitFor();
    assert.equal(await create.isDisabled(), true);
    await name.fill('  ' + 'a'.repeat(120) + ' ');
    await dialog.locator('.exists-message').waitFor({ state: 'detached' });
    assert.equal(await dialog.locator('.name-message').count(), 0);
    assert.equal(await create.isDisabled(), false);

    await folder.fill(defaultFolder);
    await name.fill('  Saga  ');
    assert.match(await dialog.locator('.hint').last().innerText(), /“Saga\.wmr”/);
    await dialog.getByRole('checkbox').check();
    await dialog.getByPlaceholder('Your name (optional)').fill('   ');
    await create.click();
    await workspaceShows(page, 'Saga');
    await screenshot(page, 'new-project-created');

    assert.deepEqual(callsOf(calls, 'create_project').at(-1).args, {
      args: { name: 'Saga', template_id: 'blank/blank', directory: defaultFolder, author: null },
    });
    const file = join(defaultFolder, 'Saga.wmr');
    assert.ok(existsSync(file), `${file} was written`);
    assert.ok(existsSync(taken));
    const current = ok(await callCore(server, 'get_current_project'));
    assert.equal(current.path, file);
    assert.equal(current.name, 'Saga');
    assert.equal(current.author, null);
  });
});

test('a creation the core refuses keeps the dialog with its text', async (t) => {
  await withPage(t, async (page, server) => {
    const notAFolder = join(server.home, 'Documents', 'notes.txt');
    writeFileSync(notAFolder, 'not a folder');
    await page.goto(server.url);
    const dialog = await openNewProjectDialog(page);
    await dialog.locator('#project-folder').fill(notAFolder);
    const create = dialog.getByRole('button', { name: 'Create Project' });
    await create.click();
    await dialog.locator('.dialog-error').filter({ hasText: `path not allowed: not a directory: ${notAFolder}` }).waitFor();
    assert.equal(await create.isDisabled(), false);
    assert.equal(await page.locator('.ws-root').count(), 0);
  });
});

test('Open Recent lists a created project after a restart and opens it', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    const dialog = await openNewProjectDialog(page);
    await dialog.locator('#project-name').fill('First Book');
    await dialog.getByRole('button', { name: 'Create Project' }).click();
    await workspaceShows(page, 'First Book');

    await server.restart();
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Recent' }).click();
    const row = page.locator('.recent-item').filter({ hasText: 'First Book' });
    await row.waitFor();
    assert.equal(await row.locator('.recent-state').innerText(), 'Available');
    assert.equal(await row.locator('.recent-path').innerText(), join(ok(await callCore(server, 'get_default_project_dir')), 'First Book.wmr'));
    await screenshot(page, 'open-recent-after-restart');
    await row.click();
    await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).click();
    await workspaceShows(page, 'First Book');
  });
});

test('a recent project whose file moved is Missing and Locate opens it from its new place', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const old = await projectOnDisk(server, 'Lost');
    mkdirSync(join(server.home, 'Moved'));
    const moved = join(server.home, 'Moved', 'Lost.wmr');
    renameSync(old, moved);
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Recent' }).click();
    const row = page.locator('.recent-item').filter({ hasText: 'Lost' });
    await row.waitFor();
    assert.equal(await row.locator('.recent-state').innerText(), 'Missing');
    await row.click();
    assert.equal(await page.locator('.recent-item.selected').count(), 0);
    assert.equal(await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).isDisabled(), true);

    await server.answerDialog(moved);
    await row.getByRole('button', { name: 'Locate…' }).click();
    await workspaceShows(page, 'Lost');
    assert.deepEqual(callsOf(calls, 'open_project_at_path').at(-1).args, { path: moved, readOnly: false });
    const recent = ok(await callCore(server, 'list_recent_projects')).map((r) => r.path);
    assert.deepEqual(recent, [moved]);
  });
});

test('a project open on another computer offers read-only first', async (t) => {
  // The device name holds markup: it must come out as text.
  const device = '<b>Laptop</b>';
  for (const [button, readOnly] of [
    ['Open read-only', true],
    ['Open anyway', false],
  ]) {
    await t.test(button, async (st) => {
      await withPage(st, async (page, server) => {
        const calls = await recordCommands(page);
        const path = await projectOnDisk(server, 'Shared');
        writeMarker(path, { name: device, state: 'open', heartbeat: new Date() });
        await page.goto(server.url);
        await page.locator('.template-card').first().waitFor();
        await openExistingFile(page, server, path);
        const dialog = page.getByRole('dialog');
        await dialog.locator('h2').filter({ hasText: `This project is open on ${device}` }).waitFor();
        assert.equal(await dialog.locator('b').count(), 0);
        assert.match(await dialog.innerText(), /Last activity: .+\./);
        assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Open read-only');
        if (readOnly) await screenshot(page, 'open-elsewhere');
        await dialog.getByRole('button', { name: button }).click();
        await workspaceShows(page, 'Shared');
        assert.deepEqual(callsOf(calls, 'open_project_at_path').at(-1).args, { path, readOnly });
        assert.equal(ok(await callCore(server, 'get_sync_status')).read_only, readOnly);
        if (readOnly) {
          // A read-only session leaves the other computer's claim alone.
          const marker = JSON.parse(readFileSync(join(dirname(path), `.${basename(path)}.sync`), 'utf8'));
          assert.equal(marker.device_id, OTHER_DEVICE);
        }
      });
    });
  }
});

/** A project whose marker says another computer saved a version not here yet. */
async function syncingProject(server) {
  const path = await projectOnDisk(server, 'Cloud');
  writeMarker(path, { name: 'Desk', state: 'closed', heartbeat: new Date(Date.now() - 600_000), savedHash: 'f'.repeat(64) });
  return path;
}

async function startWaiting(page, server, path) {
  await page.goto(server.url);
  await page.locator('.template-card').first().waitFor();
  await openExistingFile(page, server, path);
  const dialog = page.getByRole('dialog');
  await dialog.filter({ hasText: 'The latest version is still syncing' }).waitFor();
  assert.match(await dialog.innerText(), /You saved this project on Desk .+, but your cloud app has not brought that version/);
  await dialog.getByRole('button', { name: 'Wait' }).click();
  await page.getByText('Waiting for the new version…').waitFor();
  return dialog;
}

test('Wait on a syncing project opens it once the version has arrived', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const path = await syncingProject(server);
    await startWaiting(page, server, path);
    await screenshot(page, 'syncing-wait');
    // The cloud app delivers: the local file is now the one the marker names.
    writeMarker(path, { name: 'Desk', state: 'closed', heartbeat: new Date(), savedHash: fileDigest(path) });
    await workspaceShows(page, 'Cloud');
    assert.ok(callsOf(calls, 'check_project_open').length >= 2);
    assert.deepEqual(callsOf(calls, 'open_project_at_path').at(-1).args, { path, readOnly: false });
  });
});

test('waiting stops when the other computer opens the project meanwhile', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const path = await syncingProject(server);
    const dialog = await startWaiting(page, server, path);
    writeMarker(path, { name: 'Desk', state: 'open', heartbeat: new Date(), savedHash: 'f'.repeat(64) });
    await dialog.locator('h2').filter({ hasText: 'This project is open on Desk' }).waitFor();
    // Waiting has ended: no re-check follows within more than one 3 s period.
    const checks = callsOf(calls, 'check_project_open').length;
    await page.waitForTimeout(4000);
    assert.equal(callsOf(calls, 'check_project_open').length, checks);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(callsOf(calls, 'open_project_at_path').length, 0);
  });
});

test('a refused open shows the core text in the status line, markup as text', async (t) => {
  await withPage(t, async (page, server) => {
    const missing = join(server.home, '<b>gone</b>', '<img src=x onerror=window.__injected=1>.wmr');
    await page.goto(server.url);
    await page.locator('.template-card').first().waitFor();
    await openExistingFile(page, server, missing);
    const status = page.locator('.templates-status .status-message');
    await status.filter({ hasText: 'Failed to open project:' }).waitFor();
    assert.equal(await status.innerText(), `Failed to open project: invalid project file: file does not exist: ${missing}`);
    assert.equal(await page.locator('.templates-status img, .templates-status b').count(), 0);
    assert.equal(await page.evaluate(() => window.__injected), undefined);
  });
});

test('with Spanish and a dark theme in the preferences the start screen is in Spanish', async (t) => {
  await withPage(t, async (page, server) => {
    const prefs = ok(await callCore(server, 'get_preferences'));
    ok(await callCore(server, 'update_preferences', { prefs: { ...prefs, general: { ...prefs.general, language: 'es', theme: 'dark' } } }));
    const categories = ok(await callCore(server, 'list_categories'));
    await page.goto(server.url);
    await page.locator('.templates-sidebar-title').filter({ hasText: 'Nuevo proyecto' }).waitFor();
    assert.equal(await page.locator('.category-item.active .category-label').innerText(), 'Primeros pasos');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark');
    assert.equal(await page.locator('.titlebar-btn.close').getAttribute('title'), 'Cerrar');
    await page.locator('.template-card').first().click();
    await screenshot(page, 'start-spanish');

    // Every category and template text the core sends comes out translated.
    const untranslated = [];
    for (const [index, category] of categories.entries()) {
      const item = page.locator('.category-item').nth(index);
      const templates = ok(await callCore(server, 'list_templates', { category: category.id }));
      await showCategory(page, index, category, templates);
      if ((await item.locator('.category-label').innerText()) === category.label) untranslated.push(category.label);
      if ((await item.getAttribute('title')) === category.description) untranslated.push(category.description);
      for (const [n, template] of templates.entries()) {
        const card = page.locator('.template-card').nth(n);
        await card.click();
        for (const [selector, english] of [
          ['.template-card-name', template.name],
          ['.template-card-description', template.description],
        ]) {
          if ((await card.locator(selector).innerText()) === english) untranslated.push(english);
        }
        if ((await page.locator('.preview-text').innerText()) === template.preview) untranslated.push(template.preview);
      }
    }
    assert.deepEqual([...new Set(untranslated)], []);
  });
});

test('the sync tip stores the chosen projects folder as the default', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const cloud = join(server.home, 'Dropbox', 'Novels');
    mkdirSync(cloud, { recursive: true });
    await page.goto(server.url);
    await page.locator('.sync-tip').waitFor();
    await server.answerDialog(cloud);
    await page.getByRole('button', { name: 'Choose projects folder' }).click();
    await page.locator('.sync-tip').waitFor({ state: 'detached' });
    assert.deepEqual(callsOf(calls, 'pick_directory')[0].args, { title: 'Default folder for new projects' });
    assert.equal(ok(await callCore(server, 'get_preferences')).default_project_dir, cloud);
    await page.locator('.template-card').first().dblclick();
    assert.equal(await page.locator('#project-folder').inputValue(), cloud);
  });
});

test('the sync tip stays dismissed after a reload', async (t) => {
  await withPage(t, async (page, server) => {
    await page.goto(server.url);
    await page.locator('.sync-tip').waitFor();
    await page.getByRole('button', { name: 'How do I set it up?' }).click();
    const guide = page.locator('.cloud-guide');
    assert.match(await guide.locator('.guide-steps').innerText(), /Google Drive for desktop/);
    await guide.getByRole('tab', { name: 'Dropbox' }).click();
    assert.match(await guide.locator('.guide-steps').innerText(), /^Install the Dropbox app/);
    await page.keyboard.press('Escape');
    await guide.waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Not now' }).click();
    await page.reload();
    await page.locator('.template-card').first().waitFor();
    assert.equal(await page.locator('.sync-tip').count(), 0);
  });
});

test('an auto theme takes its palette from the wallpaper picture', async (t) => {
  await withPage(t, async (page, server) => {
    // A dark blue picture with a band of orange.
    await chooseWallpaper(page, server, { base: '#1c2740', band: '#e07020' }, { visibility: 0.8, panel_opacity: 0.5, blur_px: 10 }, { theme: 'auto' });
    await page.goto(server.url);
    await page.locator('html[data-wallpaper="on"]').waitFor({ state: 'attached' });
    await page.locator('.template-card').first().waitFor();
    const look = await page.evaluate(() => {
      const root = document.documentElement;
      const image = document.querySelector('#wm-wallpaper .wm-wallpaper-image');
      return {
        theme: root.dataset.theme,
        accent: root.style.getPropertyValue('--accent'),
        panel: root.style.getPropertyValue('--bg-panel'),
        firstChild: document.body.firstElementChild?.id,
        filter: image?.style.filter,
      };
    });
    assert.equal(look.theme, 'dark');
    assert.equal(look.firstChild, 'wm-wallpaper');
    assert.equal(look.filter, 'blur(10px)');
    assert.match(look.panel, /^rgba\(\d+, \d+, \d+, 0\.5\)$/);
    // The accent comes from the orange band: a warm hue.
    const [r, , b] = look.accent.match(/[0-9a-f]{2}/g).map((h) => parseInt(h, 16));
    assert.ok(r > b, `accent ${look.accent} is warm`);
    await screenshot(page, 'start-wallpaper-auto');
  });
});

/** A small Scrivener 3 project: one scene, one picture, one PDF. */
function scrivenerOnDisk(home) {
  const scriv = join(home, 'Scrivener', 'Saga.scriv');
  const item = (uuid, files) => {
    for (const [name, bytes] of Object.entries(files)) {
      mkdirSync(join(scriv, 'Files', 'Data', uuid), { recursive: true });
      writeFileSync(join(scriv, 'Files', 'Data', uuid, name), bytes);
    }
  };
  item('A1', { 'content.rtf': '{\\rtf1\\ansi\\ansicpg1252 It was a {\\b dark} night in Caf\\\'e9 Luna.}' });
  item('B2', { 'content.png': Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex') });
  item('C3', { 'content.pdf': '%PDF-1.4' });
  writeFileSync(
    join(scriv, 'Saga.scrivx'),
    `<?xml version="1.0" encoding="UTF-8"?>
<ScrivenerProject><Binder>
<BinderItem UUID="D0" Type="DraftFolder"><Title>Draft</Title><Children>
<BinderItem UUID="A1" Type="Text"><Title>Opening</Title></BinderItem>
</Children></BinderItem>
<BinderItem UUID="R0" Type="ResearchFolder"><Title>Research</Title><Children>
<BinderItem UUID="B2" Type="Image"><Title>Map</Title></BinderItem>
<BinderItem UUID="C3" Type="PDF"><Title>Paper</Title></BinderItem>
</Children></BinderItem>
</Binder></ScrivenerProject>`,
  );
  return scriv;
}

test('Import from Scrivener brings a project in and opens it', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await recordCommands(page);
    const scriv = scrivenerOnDisk(server.home);
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Import from Scrivener' }).click();
    const dialog = page.locator('.import-dialog');
    await dialog.waitFor();
    await server.answerDialog(scriv);
    await dialog.getByRole('button', { name: 'Choose…' }).click();
    await dialog.locator('#project-name').waitFor();
    assert.equal(await dialog.locator('#scrivener-source').inputValue(), join(scriv, 'Saga.scrivx'));
    assert.equal(await dialog.locator('#project-name').inputValue(), 'Saga');
    const folder = await dialog.locator('#project-folder').inputValue();
    await dialog.getByRole('button', { name: 'Import', exact: true }).click();

    const summary = page.locator('.import-summary');
    await summary.locator('.import-counts').filter({ hasText: '3 documents imported · 1 image' }).waitFor();
    assert.deepEqual(await summary.locator('.not-copied-list li').allInnerTexts(), ['Paper']);
    await screenshot(page, 'import-summary');
    await summary.getByRole('button', { name: 'Start writing' }).click();
    await workspaceShows(page, 'Saga');

    assert.deepEqual(callsOf(calls, 'import_scrivener').at(-1).args, {
      args: { source: join(scriv, 'Saga.scrivx'), name: 'Saga', directory: folder },
    });
    const current = ok(await callCore(server, 'get_current_project'));
    assert.equal(current.path, join(folder, 'Saga.wmr'));
    assert.deepEqual(
      current.binder.map((row) => row.title),
      ['Manuscript', 'Opening', 'Research', 'Map', 'Paper', 'Trash'],
    );
    assert.equal(current.word_count, 8);
    assert.ok(existsSync(join(scriv, 'Saga.scrivx')), 'the Scrivener project stays');
  });
});
