// Start-screen scenarios. The first group answers the commands it needs in
// the core's place, so the page's own logic is checked whatever the core
// offers; the last group uses the real core and skips while its commands
// are not there yet.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { callCore, missingCommands, routeCommands, withPage } from './harness.mjs';

const CATEGORIES = [
  { id: 'getting-started', label: 'Getting Started', description: 'Templates and sample projects that introduce Wrenmoor.' },
  { id: 'blank', label: 'Blank', description: 'A single empty project with no preset structure.' },
];
const TEMPLATE = {
  id: 'blank/blank',
  name: 'Blank',
  category: 'blank',
  description: 'A completely empty project.',
  preview: 'Starts with an empty Manuscript.',
  has_starter_content: false,
};
const opened = (name, path = '/books/p.wmr') => ({ ok: { path, project_id: 'p1', manifest: { name } } });

const catalogue = {
  list_categories: () => ({ ok: CATEGORIES }),
  list_templates: () => ({ ok: [TEMPLATE] }),
  get_default_project_dir: () => ({ ok: '/books' }),
};

const since = (calls, cmd) => calls.filter((c) => c.cmd === cmd);

async function until(check, timeout = 6000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail('condition not reached');
}

test('Spanish preferences apply before the first screen', async (t) => {
  await withPage(t, async (page, server) => {
    await routeCommands(page, {
      ...catalogue,
      get_preferences: () => ({ ok: { general: { language: 'es', theme: 'dark' }, appearance: { wallpaper: { file: '' } }, editor: { text_width_px: 700 } } }),
      list_format_profiles: () => ({ ok: [] }),
    });
    await page.goto(server.url);
    await page.locator('.templates-root').waitFor();
    assert.equal(await page.locator('.templates-sidebar-title').innerText(), 'Nuevo proyecto');
    assert.equal(await page.locator('.category-item.active .category-label').innerText(), 'Primeros pasos');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark');
    assert.equal(await page.locator('.titlebar-btn.close').getAttribute('title'), 'Cerrar');
  });
});

test('a project open elsewhere offers read-only first and shows the device name as text', async (t) => {
  await withPage(t, async (page, server) => {
    const device = '<b>Laptop</b>';
    const calls = await routeCommands(page, {
      ...catalogue,
      pick_project_file: () => ({ ok: '/books/p.wmr' }),
      check_project_open: () => ({ ok: { status: 'open_elsewhere', device_name: device, last_seen: new Date().toISOString() } }),
      open_project_at_path: () => opened('Saga <i>one</i>'),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Existing File' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.waitFor();
    assert.equal(await dialog.locator('h2').innerText(), `This project is open on ${device}`);
    assert.equal(await dialog.locator('b').count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Open read-only');
    await page.getByRole('button', { name: 'Open read-only' }).click();
    await page.locator('.workspace-name').waitFor();
    assert.equal(await page.locator('.workspace-name').innerText(), 'Saga <i>one</i>');
    assert.deepEqual(since(calls, 'open_project_at_path')[0].args, { path: '/books/p.wmr', readOnly: true });
  });
});

test('Wait on a syncing project opens it at the first clear re-check', async (t) => {
  await withPage(t, async (page, server) => {
    let checks = 0;
    const calls = await routeCommands(page, {
      ...catalogue,
      pick_project_file: () => ({ ok: '/books/p.wmr' }),
      check_project_open: () =>
        ++checks === 1
          ? { ok: { status: 'syncing', device_name: '', saved_at: new Date().toISOString() } }
          : { ok: { status: 'ok' } },
      open_project_at_path: () => opened('Saga'),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Existing File' }).click();
    await page.getByRole('dialog').filter({ hasText: 'The latest version is still syncing' }).waitFor();
    assert.match(await page.getByRole('dialog').innerText(), /You saved this project on another computer/);
    await page.getByRole('button', { name: 'Wait' }).click();
    await page.getByText('Waiting for the new version…').waitFor();
    await page.locator('.workspace-name').waitFor({ timeout: 8000 });
    assert.equal(checks, 2);
    assert.deepEqual(since(calls, 'open_project_at_path')[0].args, { path: '/books/p.wmr', readOnly: false });
  });
});

test('waiting stops when the project is opened elsewhere meanwhile', async (t) => {
  await withPage(t, async (page, server) => {
    let checks = 0;
    await routeCommands(page, {
      ...catalogue,
      pick_project_file: () => ({ ok: '/books/p.wmr' }),
      check_project_open: () =>
        ++checks === 1
          ? { ok: { status: 'syncing', device_name: 'Desk', saved_at: null } }
          : { ok: { status: 'open_elsewhere', device_name: 'Desk', last_seen: null } },
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Existing File' }).click();
    await page.getByRole('button', { name: 'Wait' }).click();
    await page.getByRole('dialog').filter({ hasText: 'This project is open on Desk' }).waitFor({ timeout: 8000 });
    await page.waitForTimeout(3500);
    assert.equal(checks, 2);
    await page.getByRole('button', { name: 'Cancel' }).last().click();
    assert.equal(await page.getByRole('dialog').count(), 0);
  });
});

test('New Project checks the name and folder and creates with the trimmed values', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await routeCommands(page, {
      ...catalogue,
      project_path_exists: ({ name }) => ({ ok: name === 'Taken' }),
      create_project: ({ args }) => opened(args.name),
    });
    await page.goto(server.url);
    await page.getByText('Blank', { exact: true }).first().click();
    await page.locator('.template-card').first().click();
    await page.locator('.templates-actions').getByRole('button', { name: 'Open', exact: true }).click();
    const dialog = page.locator('.new-project-dialog');
    await dialog.waitFor();
    const create = dialog.getByRole('button', { name: 'Create Project' });
    const name = dialog.locator('#project-name');
    assert.equal(await name.inputValue(), 'Untitled Project');
    assert.equal(await dialog.locator('#project-folder').inputValue(), '/books');

    for (const [value, message] of [
      ['a'.repeat(121), 'Name is too long (max 120 characters).'],
      ['   ', 'Name cannot be empty.'],
      ['Part: One', 'Name contains illegal characters (\\ / : * ? " < > |).'],
    ]) {
      await name.fill(value);
      assert.equal(await dialog.locator('.name-message').innerText(), message);
      assert.equal(await create.isDisabled(), true);
    }
    await name.fill('Taken');
    await dialog.locator('.exists-message').waitFor();
    assert.equal(await create.isDisabled(), true);
    await name.fill('  ' + 'a'.repeat(120) + ' ');
    await dialog.locator('.exists-message').waitFor({ state: 'detached' });
    assert.equal(await dialog.locator('.name-message').count(), 0);
    await name.fill('  Saga  ');
    assert.match(await dialog.locator('.hint').last().innerText(), /“Saga\.wmr”/);
    await dialog.getByRole('checkbox').check();
    await dialog.getByPlaceholder('Your name (optional)').fill('   ');
    await create.click();
    await page.locator('.workspace-name').waitFor();
    assert.deepEqual(since(calls, 'create_project')[0].args, {
      args: { name: 'Saga', template_id: 'blank/blank', directory: '/books', author: null },
    });
  });
});

test('a late exists reply for an old name does not bring the warning back', async (t) => {
  await withPage(t, async (page, server) => {
    await routeCommands(page, {
      ...catalogue,
      project_path_exists: async ({ name }) => {
        if (name === 'Taken') await new Promise((r) => setTimeout(r, 800));
        return { ok: name === 'Taken' };
      },
    });
    await page.goto(server.url);
    await page.locator('.template-card').first().dblclick();
    const dialog = page.locator('.new-project-dialog');
    await dialog.locator('#project-name').fill('Taken');
    await dialog.locator('#project-name').fill('Free');
    await page.waitForTimeout(1200);
    assert.equal(await dialog.locator('.exists-message').count(), 0);
    assert.equal(await dialog.getByRole('button', { name: 'Create Project' }).isDisabled(), false);
  });
});

test('a refused creation keeps the dialog with the core text', async (t) => {
  await withPage(t, async (page, server) => {
    await routeCommands(page, {
      ...catalogue,
      project_path_exists: () => ({ ok: false }),
      create_project: () => ({ err: 'path not allowed: not a directory: /books' }),
    });
    await page.goto(server.url);
    await page.locator('.template-card').first().dblclick();
    const dialog = page.locator('.new-project-dialog');
    await dialog.getByRole('button', { name: 'Create Project' }).click();
    await dialog.locator('.dialog-error').filter({ hasText: 'path not allowed: not a directory: /books' }).waitFor();
    assert.equal(await dialog.getByRole('button', { name: 'Create Project' }).isDisabled(), false);
  });
});

test('Open Recent: missing rows cannot be selected and Locate replaces the entry', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await routeCommands(page, {
      ...catalogue,
      list_recent_projects: () => ({
        ok: [
          { path: '/books/here.wmr', name: 'Here', last_opened: new Date().toISOString(), available: true },
          { path: '/gone/lost.wmr', name: '<script>Lost</script>', last_opened: 'not a time', available: false },
        ],
      }),
      pick_project_file: () => ({ ok: '/found/lost.wmr' }),
      remove_recent_project: () => ({ ok: null }),
      check_project_open: () => ({ ok: { status: 'ok' } }),
      open_project_at_path: () => opened('Lost'),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Open Recent' }).click();
    const rows = page.locator('.recent-item');
    await rows.first().waitFor();
    const missing = rows.nth(1);
    assert.equal(await missing.locator('.recent-name').innerText(), '<script>Lost</script>');
    assert.equal(await missing.locator('.recent-time').innerText(), '—');
    assert.equal(await missing.locator('.recent-state').innerText(), 'Missing');
    await missing.click();
    assert.equal(await page.locator('.recent-item.selected').count(), 0);
    assert.equal(await page.locator('.recent-dialog').getByRole('button', { name: 'Open', exact: true }).isDisabled(), true);
    await missing.getByRole('button', { name: 'Locate…' }).click();
    await page.locator('.workspace-name').waitFor();
    assert.deepEqual(since(calls, 'remove_recent_project')[0].args, { path: '/gone/lost.wmr' });
    assert.deepEqual(since(calls, 'open_project_at_path')[0].args, { path: '/found/lost.wmr', readOnly: false });
  });
});

test('the import dialog reports a refused import in its error line', async (t) => {
  await withPage(t, async (page, server) => {
    await routeCommands(page, {
      ...catalogue,
      pick_scrivener_project: () => ({ ok: { path: '/in/Old.scriv', name: 'Old' } }),
      project_path_exists: () => ({ ok: false }),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Import from Scrivener' }).click();
    const dialog = page.locator('.import-dialog');
    const importButton = dialog.getByRole('button', { name: 'Import', exact: true });
    assert.equal(await importButton.isDisabled(), true);
    await dialog.getByRole('button', { name: 'Choose…' }).click();
    assert.equal(await dialog.locator('#project-name').inputValue(), 'Old');
    await importButton.click();
    const error = dialog.locator('.dialog-error');
    await error.waitFor();
    const [notThere] = await missingCommands(server, ['import_scrivener']);
    if (notThere) assert.equal(await error.innerText(), 'Command import_scrivener not found');
    assert.equal(await page.locator('.import-dialog').count(), 1);
  });
});

test('a finished import shows its summary and leads to the workspace', async (t) => {
  await withPage(t, async (page, server) => {
    const calls = await routeCommands(page, {
      ...catalogue,
      pick_scrivener_project: () => ({ ok: { path: '/in/Old.scriv', name: 'Old' } }),
      project_path_exists: () => ({ ok: false }),
      import_scrivener: () => ({
        ok: { opened: opened('Old').ok, summary: { documents: 12, images: 1, not_copied: ['<i>map.pdf</i>'] } },
      }),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Import from Scrivener' }).click();
    const dialog = page.locator('.import-dialog');
    await dialog.getByRole('button', { name: 'Choose…' }).click();
    await dialog.locator('#project-name').fill('  Old Book ');
    await dialog.getByRole('button', { name: 'Import', exact: true }).click();
    const summary = page.locator('.import-summary');
    await summary.waitFor();
    assert.equal(await summary.locator('.import-counts').innerText(), '12 documents imported · 1 image');
    assert.equal(await summary.locator('.not-copied-list li').innerText(), '<i>map.pdf</i>');
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Start writing');
    await page.mouse.click(5, 300);
    assert.equal(await summary.count(), 1);
    await summary.getByRole('button', { name: 'Start writing' }).click();
    await page.locator('.workspace-name').waitFor();
    assert.deepEqual(since(calls, 'import_scrivener')[0].args, {
      args: { source: '/in/Old.scriv', name: 'Old Book', directory: '/books' },
    });
  });
});

test('the sync tip stores the chosen projects folder as the default', async (t) => {
  await withPage(t, async (page, server) => {
    const prefs = { general: { language: 'en', theme: 'light' }, appearance: { wallpaper: { file: '' } }, editor: {}, default_project_dir: '' };
    const calls = await routeCommands(page, {
      ...catalogue,
      get_preferences: () => ({ ok: prefs }),
      list_format_profiles: () => ({ ok: [] }),
      pick_directory: () => ({ ok: '/cloud/Novels' }),
      update_preferences: ({ prefs: sent }) => ({ ok: sent }),
      project_path_exists: () => ({ ok: false }),
    });
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Choose projects folder' }).click();
    await page.locator('.sync-tip').waitFor({ state: 'detached' });
    assert.deepEqual(since(calls, 'pick_directory')[0].args, { title: 'Default folder for new projects' });
    assert.equal(since(calls, 'update_preferences')[0].args.prefs.default_project_dir, '/cloud/Novels');
    await page.locator('.template-card').first().dblclick();
    assert.equal(await page.locator('#project-folder').inputValue(), '/cloud/Novels');
  });
});

test('the sync tip stays dismissed after a reload', async (t) => {
  await withPage(t, async (page, server) => {
    await routeCommands(page, catalogue);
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
    await page.locator('.templates-root').waitFor();
    await page.locator('.template-card').first().waitFor();
    assert.equal(await page.locator('.sync-tip').count(), 0);
  });
});

const CORE_FOR_CREATE = [
  'list_categories', 'list_templates', 'get_default_project_dir', 'project_path_exists',
  'create_project', 'get_current_project', 'close_project', 'list_recent_projects',
  'check_project_open', 'open_project_at_path',
];

test('with the real core: create a project, close it and open it again from Open Recent', async (t) => {
  await withPage(t, async (page, server) => {
    const missing = await missingCommands(server, CORE_FOR_CREATE);
    if (missing.length) return t.skip(`the core does not offer ${missing.join(', ')} yet`);
    await page.goto(server.url);
    await page.locator('.category-item').filter({ hasText: 'Blank' }).click();
    await page.locator('.template-card').filter({ hasText: 'Blank' }).first().dblclick();
    const dialog = page.locator('.new-project-dialog');
    await dialog.locator('#project-name').fill('First Book');
    await dialog.locator('#project-folder').fill(join(server.home, 'Documents'));
    await dialog.getByRole('button', { name: 'Create Project' }).click();
    await page.locator('.workspace-name').filter({ hasText: 'First Book' }).waitFor();

    await page.getByRole('button', { name: 'Close Project' }).click();
    await page.locator('.templates-root').waitFor();
    await page.getByRole('button', { name: 'Open Recent' }).click();
    const row = page.locator('.recent-item').filter({ hasText: 'First Book' });
    await row.dblclick();
    await page.locator('.workspace-name').filter({ hasText: 'First Book' }).waitFor();

    await page.getByRole('button', { name: 'Close Project' }).click();
    await page.locator('.template-card').first().dblclick();
    const again = page.locator('.new-project-dialog');
    await again.locator('#project-name').fill('First Book');
    await again.locator('#project-folder').fill(join(server.home, 'Documents'));
    await again.locator('.exists-message').waitFor();
  });
});

test('an auto theme takes its palette from the wallpaper picture', async (t) => {
  await withPage(t, async (page, server) => {
    // A dark blue picture with a band of orange, drawn by the browser itself.
    await page.goto('about:blank');
    const picture = await page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 160;
      canvas.height = 160;
      const context = canvas.getContext('2d');
      context.fillStyle = '#1c2740';
      context.fillRect(0, 0, 160, 160);
      context.fillStyle = '#e07020';
      context.fillRect(0, 0, 160, 24);
      return canvas.toDataURL('image/png');
    });
    const calls = await routeCommands(page, {
      ...catalogue,
      get_preferences: () => ({
        ok: {
          general: { language: 'en', theme: 'auto' },
          appearance: { wallpaper: { file: 'wallpaper-1.png', visibility: 0.8, panel_opacity: 0.5, blur_px: 10 } },
          editor: {},
        },
      }),
      list_format_profiles: () => ({ ok: [] }),
      get_wallpaper: () => ({ ok: picture }),
    });
    await page.goto(server.url);
    await page.locator('.templates-root').waitFor();
    const look = await page.evaluate(() => {
      const root = document.documentElement;
      const image = document.querySelector('#wm-wallpaper .wm-wallpaper-image');
      return {
        theme: root.dataset.theme,
        wallpaper: root.dataset.wallpaper,
        accent: root.style.getPropertyValue('--accent'),
        panel: root.style.getPropertyValue('--bg-panel'),
        firstChild: document.body.firstElementChild?.id,
        filter: image?.style.filter,
      };
    });
    assert.deepEqual(since(calls, 'get_wallpaper')[0].args, { file: 'wallpaper-1.png' });
    assert.equal(look.theme, 'dark');
    assert.equal(look.wallpaper, 'on');
    assert.equal(look.firstChild, 'wm-wallpaper');
    assert.equal(look.filter, 'blur(10px)');
    assert.match(look.panel, /^rgba\(\d+, \d+, \d+, 0\.5\)$/);
    // The accent comes from the orange band: a warm hue.
    const [r, , b] = look.accent.match(/[0-9a-f]{2}/g).map((h) => parseInt(h, 16));
    assert.ok(r > b, `accent ${look.accent} is warm`);
  });
});

test('with the real core: every category and template text is shown in Spanish', async (t) => {
  await withPage(t, async (page, server) => {
    const missing = await missingCommands(server, ['list_categories', 'list_templates']);
    if (missing.length) return t.skip(`the core does not offer ${missing.join(', ')} yet`);
    const categories = (await callCore(server, 'list_categories')).ok;
    await routeCommands(page, {
      get_preferences: () => ({ ok: { general: { language: 'es', theme: 'light' }, appearance: { wallpaper: { file: '' } }, editor: {} } }),
      list_format_profiles: () => ({ ok: [] }),
    });
    await page.goto(server.url);
    const untranslated = [];
    for (const [index, category] of categories.entries()) {
      const item = page.locator('.category-item').nth(index);
      await item.waitFor();
      if (index > 0) {
        const loaded = page.waitForResponse(
          (r) => r.url().endsWith('/invoke') && (r.request().postData() ?? '').includes('"list_templates"'),
        );
        await item.click();
        await loaded;
      }
      if ((await item.locator('.category-label').innerText()) === category.label) untranslated.push(category.label);
      if ((await item.getAttribute('title')) === category.description) untranslated.push(category.description);
      const templates = (await callCore(server, 'list_templates', { category: category.id })).ok;
      await page.locator('.category-item.active .category-count').filter({ hasText: new RegExp(`^${templates.length}$`) }).waitFor();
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
