import { defineConfig } from 'vitest/config';
import { definesApplication } from './versionProjet';

export default defineConfig({
  define: definesApplication(),
  test: {
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
    environment: 'node',
    setupFiles: ['./test-setup.ts'],
  },
});
