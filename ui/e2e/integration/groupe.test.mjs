// A phone's action over three records through the real team server, taken by the principal's
// real pull cycle: runs groupe.integration.ts under Vitest (the interface's TypeScript as it
// ships) against the server process the host's tests build.
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const ICI = new URL('.', import.meta.url).pathname;
const SERVEUR =
  process.env.TEKVOR_SERVEUR_EQUIPE_TESTS ??
  new URL('../../../build/tests/wifi/wifi_team_server_for_tests', import.meta.url).pathname;

test('a group of three records from a phone is applied once on the principal', () => {
  const r = spawnSync('npx', ['vitest', 'run', '--config', `${ICI}vitest.config.ts`], {
    cwd: new URL('../..', import.meta.url).pathname,
    env: { ...process.env, TEKVOR_SERVEUR_EQUIPE_TESTS: SERVEUR },
    encoding: 'utf8',
  });
  assert.equal(r.status, 0, `${r.stdout}\n${r.stderr}`);
});
