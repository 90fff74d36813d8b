// Starts build/wrenmoor-headless --serve with a private HOME and drives the
// page in Debian's chromium through playwright-core. Nothing is downloaded.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const HEADLESS = process.env.WRENMOOR_HEADLESS ?? join(REPO, 'build', 'wrenmoor-headless');
const START_TIMEOUT_MS = 15000;

function onPath(name) {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, name);
    if (dir && existsSync(candidate)) return candidate;
  }
  return null;
}

export function findChromium() {
  return process.env.WRENMOOR_CHROMIUM ?? onPath('chromium') ?? onPath('chromium-browser');
}

/** Why the browser tests cannot run here, or null when they can. */
export function unavailableReason() {
  if (!existsSync(HEADLESS)) return `${HEADLESS} does not exist (build it first)`;
  if (!findChromium()) return 'chromium is not on PATH (scripts/setup installs it)';
  return null;
}

/** A private HOME with the XDG folders and an empty Documents folder. */
export function makeHome() {
  const home = mkdtempSync(join(tmpdir(), 'wrenmoor-page-'));
  for (const sub of ['.config', '.local/share', '.cache', '.local/state', 'Documents']) {
    mkdirSync(join(home, sub), { recursive: true });
  }
  return home;
}

function homeEnv(home) {
  return {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_STATE_HOME: join(home, '.local/state'),
    WRENMOOR_LOG_STYLE: 'never',
  };
}

function exited(child, ms) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(true);
  return new Promise((done) => {
    const timer = setTimeout(() => done(false), ms);
    child.once('exit', () => {
      clearTimeout(timer);
      done(true);
    });
  });
}

/** Spawns one driver on home; resolves with {child, url} or a reason string. */
async function spawnDriver(home) {
  const child = spawn(HEADLESS, ['--serve'], { env: homeEnv(home), stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr = (stderr + chunk).slice(-20000);
  });
  child.stdin.on('error', () => {});
  const url = await new Promise((resolveUrl) => {
    let stdout = '';
    const timer = setTimeout(() => resolveUrl(null), START_TIMEOUT_MS);
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\/\?token=[^\s]+/.exec(stdout);
      if (match) {
        clearTimeout(timer);
        resolveUrl(match[0]);
      }
    });
    for (const event of ['exit', 'error']) {
      child.on(event, () => {
        clearTimeout(timer);
        resolveUrl(null);
      });
    }
  });
  if (!url) {
    child.kill('SIGKILL');
    const detail = stderr.trim().split('\n').slice(-2).join(' / ');
    return `${HEADLESS} --serve printed no address${detail ? ` (${detail})` : ''}`;
  }
  return { child, url, log: () => stderr };
}

/**
 * Starts the driver on a private HOME (a new one unless given). Resolves
 * with the server or a reason string. The server's url, token and origin
 * change when it is restarted; its HOME stays.
 */
export async function startServer(home = makeHome()) {
  const server = {
    home,
    url: '',
    token: '',
    origin: '',
    driver: null,
    adopt(driver) {
      const parsed = new URL(driver.url);
      Object.assign(this, { driver, url: driver.url, token: parsed.searchParams.get('token'), origin: parsed.origin });
    },
    /** The driver's log so far, for failure messages. */
    log() {
      return this.driver?.log() ?? '';
    },
    /**
     * Queues the answer of the next file dialog (a path, or null for a
     * cancelled one). The round trip after it makes sure the driver has
     * read the line before the page opens the dialog.
     */
    async answerDialog(path) {
      this.driver.child.stdin.write(`${JSON.stringify({ dialog: path })}\n`);
      await callCore(this, 'get_current_project');
    },
    /** Closes as the window would, then forcibly if the driver hangs. */
    async stop() {
      const child = this.driver?.child;
      this.driver = null;
      if (!child) return;
      child.stdin.write('{"close":true}\n');
      if (await exited(child, 8000)) return;
      child.kill('SIGTERM');
      if (await exited(child, 3000)) return;
      child.kill('SIGKILL');
      await exited(child, 3000);
    },
    /** Stops the driver and starts a new one on the same HOME. */
    async restart() {
      await this.stop();
      await this.respawn();
    },
    /** Ends the driver at once, without its close handler, and starts a new one on the same HOME. */
    async crash() {
      const child = this.driver?.child;
      this.driver = null;
      if (child) {
        child.kill('SIGKILL');
        await exited(child, 5000);
      }
      await this.respawn();
    },
    async respawn() {
      const driver = await spawnDriver(this.home);
      if (typeof driver === 'string') throw new Error(driver);
      this.adopt(driver);
    },
  };
  const driver = await spawnDriver(home);
  if (typeof driver === 'string') {
    rmSync(home, { recursive: true, force: true });
    return driver;
  }
  server.adopt(driver);
  return server;
}

/** Calls a command of the running core directly, as the page would. */
export async function callCore(server, cmd, args = {}) {
  const response = await fetch(`${server.origin}/invoke`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Wrenmoor-Token': server.token },
    body: JSON.stringify({ cmd, args }),
  });
  return JSON.parse(await response.text());
}

/** The reply of a call that must succeed. */
export function ok(answer) {
  assert.ok('ok' in answer, `the core refused: ${answer.err}`);
  return answer.ok;
}

/** Writes a Blank project into the Documents folder and closes it again; gives its path. */
export async function projectOnDisk(server, name) {
  const opened = ok(
    await callCore(server, 'create_project', {
      args: { name, template_id: 'blank/blank', directory: join(server.home, 'Documents'), author: null },
    }),
  );
  ok(await callCore(server, 'close_project'));
  return opened.path;
}

/** Makes a Blank project of that name from the start screen and waits for its workspace. */
export async function createBlankProject(page, name) {
  await page.locator('.category-item').filter({ hasText: 'Blank' }).click();
  await page.locator('.template-card').filter({ hasText: 'Blank' }).first().dblclick();
  const dialog = page.locator('.new-project-dialog');
  await dialog.locator('#project-name').fill(name);
  await dialog.getByRole('button', { name: 'Create Project' }).click();
  await page.locator('.binder-row.root').first().waitFor();
}

/**
 * The binder row whose text holds `title` (as a locator's `hasText` matches
 * it). The binder draws only the rows in view, so it is scrolled a step at a
 * time, and round again from the top, until such a row is drawn.
 */
export async function binderRowFound(page, title) {
  await page.waitForFunction(
    (wanted) => {
      const tree = document.querySelector('.binder-tree');
      if (!tree) return false;
      const rows = [...tree.querySelectorAll('.binder-row')];
      // Found once it is drawn at the same scroll place two frames running.
      if (rows.some((row) => row.textContent.replace(/\s+/g, ' ').toLowerCase().includes(wanted))) {
        const settled = tree.foundAt === tree.scrollTop;
        tree.foundAt = tree.scrollTop;
        return settled;
      }
      tree.foundAt = undefined;
      const end = tree.scrollTop + tree.clientHeight >= tree.scrollHeight - 1;
      // The next step only once the rows of this one are drawn, so none is skipped.
      const bottom = tree.getBoundingClientRect().bottom;
      const drawn = rows.some((row) => row.getBoundingClientRect().top <= bottom && row.getBoundingClientRect().bottom >= bottom);
      if (end) tree.scrollTop = 0;
      else if (drawn) tree.scrollTop += Math.max(1, tree.clientHeight - 30);
      return false;
    },
    title.replace(/\s+/g, ' ').trim().toLowerCase(),
    { polling: 'raf' },
  );
  return page.locator('.binder-row', { hasText: title });
}

/** Waits until the workspace shows the project of that name (its file's path in the status bar). */
export const workspaceShows = (page, name) => page.locator('.status-path').filter({ hasText: name }).waitFor();

/** The commands of the list that the core does not know yet. */
export async function missingCommands(server, names) {
  const missing = [];
  for (const name of names) {
    const answer = await callCore(server, name, {});
    if (typeof answer.err === 'string' && answer.err === `Command ${name} not found`) missing.push(name);
  }
  return missing;
}

export async function launchBrowser() {
  // Containers often have a tiny /dev/shm and no GPU.
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-dev-shm-usage', '--disable-gpu'],
  });
}

/**
 * Answers some commands in the page's place: handlers map a command name
 * to a function of its arguments returning {ok} or {err}. Every call is
 * recorded; unhandled ones go to the real core.
 */
export async function routeCommands(page, handlers = {}) {
  const calls = [];
  await page.route('**/invoke', async (route) => {
    const { cmd, args } = JSON.parse(route.request().postData() ?? '{}');
    calls.push({ cmd, args });
    const handler = handlers[cmd];
    if (!handler) return route.continue();
    const answer = await handler(args, calls);
    return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(answer) });
  });
  return calls;
}

/** Holds the core's answers to one command until the returned function is called. */
export async function holdCommand(page, server, cmd) {
  let release;
  const gate = new Promise((done) => (release = done));
  await routeCommands(page, {
    [cmd]: async (args) => {
      await gate;
      return callCore(server, cmd, args);
    },
  });
  return release;
}

/** Records every command the page sends, answering none of them. */
export function recordCommands(page) {
  return routeCommands(page, {});
}

/** The recorded calls of one command. */
export const callsOf = (calls, cmd) => calls.filter((c) => c.cmd === cmd);

const SHOTS = join(REPO, 'build', 'browser-shots');

/** Keeps a picture of the page under build/browser-shots/. */
export async function screenshot(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, `${name}.png`), animations: 'disabled' });
}

/** SHA-256 of a file in lowercase hex, as the core writes it into the sync marker. */
export function fileDigest(path) {
  return createHash('sha256').update(readFileSync(path)).digest('hex');
}

export const OTHER_DEVICE = '5f0c2a1e-7b3d-4c8e-9a61-2d4b8e0f1c37';

/**
 * Writes the sync marker beside a project as another computer would:
 * {name, state ("open" or "closed"), heartbeat (a Date), savedHash}.
 */
export function writeMarker(projectPath, { name = 'Desk', state = 'open', heartbeat = new Date(), savedHash = '' } = {}) {
  const marker = {
    device_id: OTHER_DEVICE,
    device_name: name,
    state,
    heartbeat: heartbeat.toISOString(),
    saved_hash: savedHash,
  };
  writeFileSync(join(dirname(projectPath), `.${basename(projectPath)}.sync`), JSON.stringify(marker, null, 2));
}

/**
 * Runs body(page, server) with a fresh driver on a private HOME and a
 * fresh browser page. A driver that does not start fails the test; only a
 * missing program or browser skips it.
 */
export async function withPage(t, body) {
  const reason = unavailableReason();
  if (reason) return t.skip(reason);
  const server = await startServer();
  if (typeof server === 'string') throw new Error(server);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
    try {
      await body(page, server);
    } catch (error) {
      const log = server.log().trim().split('\n').slice(-15).join('\n');
      if (log && error instanceof Error) error.message += `\n--- driver log (last lines) ---\n${log}`;
      throw error;
    }
  } finally {
    await browser.close();
    await server.stop();
    rmSync(server.home, { recursive: true, force: true });
  }
}
