/// <reference types="node" />
// The page's normal form goes through the real core unchanged: what
// `update_document` stores, `get_document` gives back exactly, and the
// core counts the same words as the page.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import fc from 'fast-check';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { countWordsInBlocks } from './convert';
import { richDocArb } from './testing/arbitraries';
import { normalForm } from './testing/normalForm';

const HEADLESS = process.env.WRENMOOR_HEADLESS ?? resolve(__dirname, '../../../build/wrenmoor-headless');

class Driver {
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly waiting: ((line: string) => void)[] = [];

  constructor(home: string) {
    this.child = spawn(HEADLESS, [], {
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, 'config'), XDG_DATA_HOME: join(home, 'data'), WRENMOOR_LOG: 'warn' },
    });
    createInterface({ input: this.child.stdout }).on('line', (line) => this.waiting.shift()?.(line));
  }

  call(cmd: string, args: Record<string, unknown> = {}): Promise<{ ok?: any; err?: string }> {
    return new Promise((done) => {
      this.waiting.push((line) => done(JSON.parse(line)));
      this.child.stdin.write(JSON.stringify({ cmd, args }) + '\n');
    });
  }

  async ok(cmd: string, args: Record<string, unknown> = {}) {
    const answer = await this.call(cmd, args);
    if (answer.err !== undefined) throw new Error(`${cmd}: ${answer.err}`);
    return answer.ok;
  }

  stop(): void {
    this.child.stdin.end();
  }
}

describe.skipIf(!existsSync(HEADLESS))('through the real core', () => {
  let home: string;
  let driver: Driver;
  let documentId: string;

  beforeAll(async () => {
    home = mkdtempSync(join(tmpdir(), 'wrenmoor-convert-'));
    driver = new Driver(home);
    await driver.ok('create_project', { args: { name: 'Round', template_id: 'blank/blank', directory: home, author: null } });
    const { binder } = await driver.ok('get_current_project');
    const manuscript = binder.find((row: { kind: string }) => row.kind === 'draft_root').id;
    documentId = (await driver.ok('create_document', { parent: manuscript, kind: 'document' })).id;
  });

  afterAll(() => {
    driver?.stop();
    rmSync(home, { recursive: true, force: true });
  });

  it('stores the normal form exactly and counts its words as the page does', async () => {
    await fc.assert(
      fc.asyncProperty(richDocArb, async (content) => {
        const normal = normalForm(content);
        await driver.ok('update_document', { args: { id: documentId, content: normal } });
        const stored = await driver.ok('get_document', { id: documentId });
        expect(stored.content).toEqual(normal);
        expect(stored.word_count).toBe(countWordsInBlocks(normal));
      }),
      { numRuns: 300 },
    );
  }, 120_000);
});
