// The interface's code against the real team server process: run by groupe.test.mjs once the
// host's tests are built, with fake-indexeddb as the principal's store.
import { defineConfig } from 'vitest/config';
import { definesApplication } from '../../versionProjet';

export default defineConfig({
  define: definesApplication(),
  test: {
    root: new URL('.', import.meta.url).pathname,
    include: ['*.integration.ts'],
    environment: 'node',
    testTimeout: 30_000,
    setupFiles: ['../../test-setup.ts'],
  },
});
