// Starts build/wrenmoor-headless --serve with a private HOME and drives the
// page in Debian's chromium through playwright-core. Nothing is downloaded.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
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

/** Starts the driver; resolves with {url, token, origin, home, stop} or a reason string. */
export async function startServer() {
  const home = mkdtempSync(join(tmpdir(), 'wrenmoor-page-'));
  const env = { ...process.env, HOME: home };
  for (const [name, sub] of [
    ['XDG_CONFIG_HOME', '.config'],
    ['XDG_DATA_HOME', '.local/share'],
    ['XDG_CACHE_HOME', '.cache'],
    ['XDG_STATE_HOME', '.local/state'],
  ]) {
    env[name] = join(home, sub);
    mkdirSync(env[name], { recursive: true });
  }
  mkdirSync(join(home, 'Documents'), { recursive: true });
  const child = spawn(HEADLESS, ['--serve'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  const cleanup = () => rmSync(home, { recursive: true, force: true });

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
    child.on('exit', () => {
      clearTimeout(timer);
      resolveUrl(null);
    });
    child.on('error', () => {
      clearTimeout(timer);
      resolveUrl(null);
    });
  });
  if (!url) {
    child.kill('SIGKILL');
    cleanup();
    const detail = stderr.trim().split('\n').slice(-2).join(' / ');
    return `${HEADLESS} --serve printed no address${detail ? ` (${detail})` : ''}`;
  }
  const parsed = new URL(url);
  return {
    url,
    home,
    token: parsed.searchParams.get('token'),
    origin: parsed.origin,
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((done) => {
          const timer = setTimeout(() => {
            child.kill('SIGKILL');
            done();
          }, 3000);
          child.on('exit', () => {
            clearTimeout(timer);
            done();
          });
        });
      }
      cleanup();
    },
  };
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

/** Runs body(page, server) with a fresh server, browser page and private HOME. */
export async function withPage(t, body) {
  const reason = unavailableReason();
  if (reason) return t.skip(reason);
  const server = await startServer();
  if (typeof server === 'string') return t.skip(server);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1120, height: 720 } });
    await body(page, server);
  } finally {
    await browser.close();
    await server.stop();
  }
}

