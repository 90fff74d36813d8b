// Before the window closes (its close button, Alt+F4, the window manager)
// the shell asks the page to push every held-back edit, and waits a bounded
// time for the answer before its exit save. The window program calls
// `wrenmoorBeforeClose` by name, with the number of keys it gave the page:
// keys reach the page some time after the window got them, so the last
// ones typed before a close may not have been handled yet. The page first
// waits for them, then pushes. A page served to a browser hears the close
// through a request the driver holds until then.
import { serveToken } from '../api/invoke';

type Flush = () => Promise<void>;
let handler: Flush | null = null;

/** The workspace installs its flush while it is open. */
export function setCloseFlush(flush: Flush | null): void {
  handler = flush;
}

/** Keys the page has handled since it started. */
let keysHandled = 0;
if (typeof window !== 'undefined') {
  window.addEventListener('keydown', () => void (keysHandled += 1), true);
}

/** Waiting for keys ends when none has come for this long (keys the page never hears). */
export const KEYS_STALL_MS = 1000;
const KEYS_POLL_MS = 10;

/** Resolves once the page has handled `given` keys, or when they stop coming. */
export async function keysHandledUpTo(given: number, handled: () => number = () => keysHandled): Promise<void> {
  let last = handled();
  let since = Date.now();
  while (handled() < given) {
    await new Promise((done) => setTimeout(done, KEYS_POLL_MS));
    const now = handled();
    if (now !== last) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= KEYS_STALL_MS) return;
  }
  // The key's own handling (the character typed) ends after its keydown.
  await new Promise((done) => setTimeout(done, 0));
}

export async function flushBeforeClose(keysGiven?: number): Promise<void> {
  if (typeof keysGiven === 'number' && Number.isFinite(keysGiven)) await keysHandledUpTo(keysGiven);
  return handler ? handler().catch(() => undefined) : Promise.resolve();
}

(globalThis as { wrenmoorBeforeClose?: (keysGiven?: number) => Promise<void> }).wrenmoorBeforeClose = flushBeforeClose;

const RETRY_MS = 1000;

async function post(path: string, token: string): Promise<unknown> {
  const response = await fetch(path, { method: 'POST', headers: { 'X-Wrenmoor-Token': token } });
  if (response.status !== 200) throw new Error(`HTTP ${response.status}`);
  return response.json();
}

/** In a browser against the headless driver: waits for its close, flushes, answers. */
export function listenForClose(): void {
  const token = serveToken();
  if (token === null || typeof fetch !== 'function') return;
  const wait = async (): Promise<void> => {
    for (;;) {
      try {
        const event = (await post('/events', token)) as { event?: string | null };
        if (event?.event === 'flush') {
          await flushBeforeClose();
          await post('/flushed', token);
          return;
        }
      } catch {
        await new Promise((done) => setTimeout(done, RETRY_MS));
      }
    }
  };
  void wait();
}
