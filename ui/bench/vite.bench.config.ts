import { resolve } from 'node:path';
import { defineConfig } from 'vite';

// The conversion and map benchmarks as pages of their own, built beside the program's.
export default defineConfig({
  root: __dirname,
  esbuild: { jsx: 'automatic' },
  logLevel: 'warn',
  build: {
    outDir: resolve(__dirname, '../../build/page-bench'),
    emptyOutDir: true,
    rollupOptions: { input: { index: resolve(__dirname, 'index.html'), map: resolve(__dirname, 'map.html') } },
  },
});
