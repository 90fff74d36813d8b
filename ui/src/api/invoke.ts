// One call road to the core. Inside the program's window the page talks to
// the WebKit message handler; in a browser against the headless driver it
// posts to /invoke with the token from its own address.

import { translate } from '../i18n/i18n';

type Answer = { ok?: unknown; err?: unknown };

interface MessageHandler {
  postMessage(message: string): Promise<unknown>;
}

export type Transport = (message: string) => Promise<unknown>;

function webkitHandler(): MessageHandler | null {
  const w = globalThis as unknown as {
    webkit?: { messageHandlers?: { wrenmoor?: MessageHandler } };
  };
  return w.webkit?.messageHandlers?.wrenmoor ?? null;
}

export function insideProgramWindow(): boolean {
  return webkitHandler() !== null;
}

export function serveToken(): string | null {
  if (typeof location === 'undefined') return null;
  return new URLSearchParams(location.search).get('token');
}

let override: Transport | null = null;

async function post(token: string, message: string): Promise<string> {
  const response = await fetch('/invoke', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Wrenmoor-Token': token },
    body: message,
  });
  if (response.status !== 200) throw translate('The core refused the request (HTTP {n}).', { n: response.status });
  return response.text();
}

// Separate HTTP requests may overtake each other on their way to the driver,
// so each one leaves after the answer to the one before: the core then sees
// the calls in the order the views made them.
let last: Promise<unknown> = Promise.resolve();
function inOrder<T>(send: () => Promise<T>): Promise<T> {
  const next = last.then(send, send);
  last = next.catch(() => {});
  return next;
}

/** Tests replace the transport; null restores discovery. */
export function setTransport(transport: Transport | null): void {
  override = transport;
}

function findTransport(): Transport | null {
  if (override) return override;
  const handler = webkitHandler();
  if (handler) return (message) => handler.postMessage(message);
  const token = serveToken();
  if (token !== null) return (message) => inOrder(() => post(token, message));
  return null;
}

function asText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  try {
    return JSON.stringify(reason) ?? String(reason);
  } catch {
    return String(reason);
  }
}

/** Sends one command; resolves with its reply, rejects with the bare text. */
export async function invokeCommand<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const transport = findTransport();
  if (!transport) throw translate('No connection to the Wrenmoor core.');
  let raw: unknown;
  try {
    raw = await transport(JSON.stringify({ cmd, args }));
  } catch (reason) {
    throw asText(reason);
  }
  let answer: Answer;
  try {
    answer = (typeof raw === 'string' ? JSON.parse(raw) : raw) as Answer;
  } catch {
    throw translate('Unreadable answer to {name}.', { name: cmd });
  }
  if (answer && typeof answer === 'object') {
    if ('err' in answer) throw asText(answer.err);
    if ('ok' in answer) return answer.ok as T;
  }
  throw translate('Unreadable answer to {name}.', { name: cmd });
}

/** A window operation of the shell; inert outside the program's window. */
export async function windowOperation<T = unknown>(
  name: string,
  args: Record<string, unknown> = {},
): Promise<T | null> {
  const handler = webkitHandler();
  if (!handler) return null;
  const raw = await handler.postMessage(JSON.stringify({ cmd: name, args }));
  const answer = (typeof raw === 'string' ? JSON.parse(raw) : raw) as Answer;
  if (answer && typeof answer === 'object' && 'err' in answer) throw asText(answer.err);
  return (answer?.ok ?? null) as T | null;
}
