// View state of this computer in local storage, under keys beginning "wm.".
// Numbers are decimal text, flags "1" and "0", records JSON; a missing,
// unreadable or out-of-range value gives the default, and a storage that
// cannot be used is ignored.

export function readText(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeText(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Forgetting view state is harmless.
  }
}

export function readNumber(key: string, fallback: number, min = -Infinity, max = Infinity): number {
  const text = readText(key);
  if (text === null || !/^-?\d+(\.\d+)?$/.test(text.trim())) return fallback;
  const value = Number(text);
  return Number.isFinite(value) && value >= min && value <= max ? value : fallback;
}

export function writeNumber(key: string, value: number): void {
  writeText(key, String(value));
}

export function readFlag(key: string, fallback: boolean): boolean {
  const text = readText(key);
  return text === '1' ? true : text === '0' ? false : fallback;
}

export function writeFlag(key: string, value: boolean): void {
  writeText(key, value ? '1' : '0');
}

export function readRecord<T>(key: string, fallback: T, valid: (value: unknown) => value is T): T {
  const text = readText(key);
  if (text === null) return fallback;
  try {
    const value: unknown = JSON.parse(text);
    return valid(value) ? value : fallback;
  } catch {
    return fallback;
  }
}

export function writeRecord(key: string, value: unknown): void {
  writeText(key, JSON.stringify(value));
}

export function removeKey(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch {
    // Forgetting view state is harmless.
  }
}
