// Helpers shared by the store's tests: a fresh store per test and a predictable clock.
import { afterEach, beforeEach } from 'vitest';
import { type BaseTekvor, ouvrirBase } from './db';
import { horlogeReglee, reglerSources, retablirSourcesSysteme } from './horloge';

/** A new, empty store under a unique name. */
export function nouvelleBase(): BaseTekvor {
  return ouvrirBase('test-' + crypto.randomUUID());
}

/** Gives each test a clock that starts at `debut` and moves on by `pasMs` at every reading. */
export function horlogeParTest(debut = '2026-11-28T09:00:00.000Z', pasMs = 1000): void {
  beforeEach(() => {
    reglerSources({ maintenant: horlogeReglee(debut, pasMs) });
  });
  afterEach(() => retablirSourcesSysteme());
}
