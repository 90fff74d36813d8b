// Whether sheet panels are open: one setting for all sheets, on this computer.
const KEY = 'wm.sheet.open';

export function readFlag(): boolean {
  try {
    return localStorage.getItem(KEY) !== '0';
  } catch {
    return true;
  }
}

export function writeFlag(open: boolean): void {
  try {
    localStorage.setItem(KEY, open ? '1' : '0');
  } catch {
    // Storage may be unavailable; the panel still opens and closes.
  }
}
