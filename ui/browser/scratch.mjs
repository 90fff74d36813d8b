import { join } from 'node:path';
import { callCore, launchBrowser, screenshot, startServer } from './harness.mjs';
const server = await startServer();
const browser = await launchBrowser();
const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
page.on('console', (m) => console.log('console:', m.type(), m.text()));
page.on('pageerror', (e) => console.log('pageerror:', e.message));
try {
  await page.goto(server.url);
  await page.locator('.category-item').filter({ hasText: 'Blank' }).click();
  await page.locator('.template-card').filter({ hasText: 'Blank' }).first().dblclick();
  const dialog = page.locator('.new-project-dialog');
  await dialog.locator('#project-name').fill('Book');
  await dialog.getByRole('button', { name: 'Create Project' }).click();
  await page.locator('.ws-root').waitFor({ timeout: 10000 });
  await page.locator('.binder-row').first().waitFor();
  await screenshot(page, 'scratch-1');
  await page.keyboard.press('Control+n');
  await page.locator('.ProseMirror').waitFor({ timeout: 10000 });
  await page.locator('.ProseMirror').click();
  await page.keyboard.type('It was a ');
  await page.keyboard.press('Control+b');
  await page.keyboard.type('dark');
  await page.keyboard.press('Control+b');
  await page.keyboard.type(' night.');
  await page.waitForTimeout(1500);
  await page.keyboard.press('Control+s');
  await page.waitForTimeout(500);
  await screenshot(page, 'scratch-2');
  console.log(await page.locator('.status-bar').innerText());
  const proj = (await callCore(server, 'get_current_project')).ok;
  const doc = proj.binder.find((r) => r.kind === 'document' && r.title === 'Untitled Document');
  console.log(JSON.stringify((await callCore(server, 'get_document', { id: doc.id })).ok.content));
} finally {
  await browser.close();
  await server.stop();
}
