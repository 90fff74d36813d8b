// The split at the window's smallest size, in both languages: neither pane's
// text nor its comment cards are cut off, the split toolbar keeps all its
// buttons, and a comment field has a row for each of its lines (2 to 8).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { callCore, ok, screenshot, withPage } from './harness.mjs';

const WORDS = 'The lamplighter came down the lane at dusk, as he had every evening for forty years. '.repeat(4);
const COMMENT = {
  id: '6b1a3c0e-1111-4222-8333-944455556666',
  text: 'Line one of the note\nline two\nline three\nline four',
  resolved: false,
  created_at: '2026-12-01T10:00:00Z',
  modified_at: '2026-12-01T10:00:00Z',
};
const WRAPPED = { ...COMMENT, id: '6b1a3c0e-1111-4222-8333-944455556667', text: 'A single long line that the narrow card wraps over several lines of its field.' };

/** Whether a box lies inside another, to the pixel. */
const inside = (inner, outer) => inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5;

for (const [language, texts] of [
  ['en', { refresh: 'Refresh', openRecent: 'Open Recent' }],
  ['es', { refresh: 'Actualizar', openRecent: 'Abrir reciente' }],
]) {
  test(`a vertical split at 860×580 shows both panes whole (${language})`, async (t) => {
    await withPage(t, async (page, server) => {
      const prefs = ok(await callCore(server, 'get_preferences'));
      ok(await callCore(server, 'update_preferences', { prefs: { ...prefs, general: { ...prefs.general, language } } }));
      ok(await callCore(server, 'create_project', { args: { name: 'Narrow', template_id: 'blank/blank', directory: `${server.home}/Documents`, author: null } }));
      const manuscript = ok(await callCore(server, 'get_current_project')).binder.find((r) => r.kind === 'draft_root').id;
      const doc = ok(await callCore(server, 'create_document', { parent: manuscript, kind: 'document', title: 'Chapter One' }));
      const content = {
        blocks: [
          { type: 'paragraph', attrs: {}, spans: [{ text: 'Merry', marks: [{ type: 'comment', id: COMMENT.id }] }, { text: ` ${WORDS}` }] },
          { type: 'paragraph', attrs: {}, spans: [{ text: 'Second', marks: [{ type: 'comment', id: WRAPPED.id }] }, { text: ` ${WORDS}` }] },
        ],
      };
      ok(await callCore(server, 'update_document', { args: { id: doc.id, content, comments: [COMMENT, WRAPPED] } }));
      ok(await callCore(server, 'close_project'));

      await page.setViewportSize({ width: 860, height: 580 });
      await page.goto(server.url);
      await page.getByRole('button', { name: texts.openRecent }).click();
      await page.locator('.recent-item').filter({ hasText: 'Narrow' }).click();
      await page.locator('.recent-dialog button.primary').click();
      await page.locator('.binder-row', { hasText: 'Chapter One' }).click();
      await page.locator('.ProseMirror').first().waitFor();
      // The only document shows in both panes: the warning takes the toolbar's room too.
      await page.locator('.split-tb-btn', { hasText: 'Vertical' }).click();
      await page.locator('.split-lock-warning').waitFor();
      await page.locator('.editor-pane').nth(1).locator('.comment-card').first().waitFor();
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await screenshot(page, `split-860x580-${language}`);

      const layout = await page.evaluate(() => {
        const box = (el) => el.getBoundingClientRect().toJSON();
        return {
          panes: [...document.querySelectorAll('.editor-pane')].map((pane) => ({
            pane: box(pane),
            text: [...pane.querySelectorAll('.rt-editor-content')].map(box),
            cards: [...pane.querySelectorAll('.comment-card')].map(box),
            scrolls: [...pane.querySelectorAll('.pane-scroll')].map((s) => s.scrollWidth - s.clientWidth),
          })),
          toolbar: [...document.querySelectorAll('.split-toolbar > *')].map(box),
          toolbarBox: box(document.querySelector('.split-toolbar')),
          rows: Object.fromEntries([...document.querySelectorAll('.editor-pane')][0].querySelectorAll('.comment-card').values().map((c) => [c.dataset.comment, c.querySelector('textarea')?.rows])),
        };
      });
      assert.equal(layout.panes.length, 2);
      for (const [i, { pane, text, cards, scrolls }] of layout.panes.entries()) {
        assert.ok(text.length === 1 && inside(text[0], pane), `pane ${i + 1}: the text column lies inside its pane`);
        assert.equal(cards.length, 2, `pane ${i + 1}: both comment cards are shown`);
        for (const card of cards) assert.ok(inside(card, pane), `pane ${i + 1}: a comment card lies inside its pane`);
        assert.deepEqual(scrolls, [0], `pane ${i + 1}: nothing runs out sideways`);
      }
      for (const item of layout.toolbar) assert.ok(inside(item, layout.toolbarBox), 'every split toolbar item is shown whole');
      assert.equal(layout.rows[COMMENT.id], 4, 'a comment of four lines has four rows');
      assert.ok(layout.rows[WRAPPED.id] > 2 && layout.rows[WRAPPED.id] <= 8, `a wrapped comment has a row per line (${layout.rows[WRAPPED.id]})`);
    });
  });
}
