/// <reference types="node" />
// Checks over the page's own sources: every literal text handed to the
// translation functions has a Spanish entry with the same placeholders, and
// no view writes markup from a string.
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import { placeholderNames } from './i18n';
import { SPANISH_TABLE } from './es';

const SRC = join(__dirname, '..');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

interface Found {
  keys: { key: string; where: string }[];
  /** Keys put together from pieces, which would hold values instead of placeholders. */
  builtKeys: string[];
}

function scan(file: string): Found {
  const text = readFileSync(file, 'utf8');
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, ts.ScriptKind.TSX);
  const found: Found = { keys: [], builtKeys: [] };
  const visit = (node: ts.Node) => {
    if (ts.isCallExpression(node) && ts.isIdentifier(node.expression)) {
      const name = node.expression.text;
      const positions = name === 'translate' ? [0] : name === 'translatePlural' ? [1, 2] : [];
      for (const index of positions) {
        const arg = node.arguments[index];
        if (!arg) continue;
        const line = source.getLineAndCharacterOfPosition(arg.getStart()).line + 1;
        const where = `${relative(SRC, file)}:${line}`;
        if (ts.isStringLiteral(arg) || ts.isNoSubstitutionTemplateLiteral(arg)) found.keys.push({ key: arg.text, where });
        else if (ts.isTemplateExpression(arg) || ts.isBinaryExpression(arg)) found.builtKeys.push(where);
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

const files = sourceFiles(SRC);
const scans = files.map(scan);
const keys = scans.flatMap((f) => f.keys);

describe('page texts', () => {
  it('finds the texts it checks', () => {
    expect(keys.some((k) => k.key === 'New Project')).toBe(true);
  });

  it('has a Spanish entry for every translated text', () => {
    const missing = keys.filter(({ key }) => !Object.prototype.hasOwnProperty.call(SPANISH_TABLE, key));
    expect(missing.map(({ key, where }) => `${where}: ${JSON.stringify(key)}`)).toEqual([]);
  });

  it('never builds a key from pieces', () => {
    expect(scans.flatMap((f) => f.builtKeys)).toEqual([]);
  });

  it('keeps the placeholders of every Spanish entry', () => {
    const wrong = Object.entries(SPANISH_TABLE)
      .filter(([en, es]) => placeholderNames(en).join(',') !== placeholderNames(es).join(','))
      .map(([en]) => en);
    expect(wrong).toEqual([]);
  });

  it('never writes markup from a string', () => {
    const offenders = files.filter((file) => /innerHTML|outerHTML|dangerouslySetInnerHTML|insertAdjacentHTML|document\.write/.test(readFileSync(file, 'utf8')));
    expect(offenders.map((f) => relative(SRC, f))).toEqual([]);
  });
});
