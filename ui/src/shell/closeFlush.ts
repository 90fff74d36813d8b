// Before the window closes (its close button, Alt+F4, the window manager)
// the shell asks the page to push every held-back edit, and waits a bounded
// time for the answer before its exit save. The window program calls
// `wrenmoorBeforeClose` by name; a page served to a browser hears the close
// through a request the driver holds until then.
import { serveToken } from '../api/invoke';

type Flush = () => Promise<void>;
let handler: Flush | null = null;

/** The workspace installs its flush while it is open. */
export function setCloseFlush(flush: Flush | null): void {
  handler = flush;
}

export function flushBeforeClose(): Promise<void> {
  return handler ? handler().catch(() => undefined) : Promise.resolve();
}

(globalThis as { wrenmoorBeforeClose?: () => Promise<void> }).wrenmoorBeforeClose = flushBeforeClose;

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
