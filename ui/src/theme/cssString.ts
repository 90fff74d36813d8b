// Writes a text as a CSS string literal. JSON escapes are not CSS escapes
// ("\n" in CSS is a plain "n"), so quotes and backslashes get a backslash
// and control characters a hexadecimal escape closed by a space.
export function cssStringLiteral(text: string): string {
  let out = '"';
  for (const ch of text) {
    const code = ch.codePointAt(0)!;
    if (ch === '"' || ch === '\\') out += '\\' + ch;
    else if (code < 0x20 || code === 0x7f) out += '\\' + code.toString(16) + ' ';
    else out += ch;
  }
  return out + '"';
}
