import { defineConfig } from 'vitest/config';
import { definesApplication } from './versionProjet';

export default defineConfig({
  define: definesApplication(),
  test: {
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
    environment: 'node',
    // Rendering tests of whole screens take seconds on a loaded two-core machine; a timeout here
    // only catches a hang, never measures speed (benchmarks do that).
    testTimeout: 20_000,
    setupFiles: ['./test-setup.ts'],
  },
});
