// `npm run test:browser`: the browser tests of this folder, as
// scripts/test.d/20-page runs them.
import { spawnSync } from 'node:child_process';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const folder = dirname(fileURLToPath(import.meta.url));
const result = spawnSync(process.execPath, ['--test', '--test-reporter=spec', folder], { stdio: 'inherit' });
process.exit(result.status ?? 1);
