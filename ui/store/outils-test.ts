// Helpers shared by the store's tests: a fresh store per test, a predictable clock, and a watch on
// the reads of one table.
import { readFileSync } from 'node:fs';
import Dexie, { type DBCore } from 'dexie';
import { afterEach, beforeEach } from 'vitest';
import { type BaseTekvor, ouvrirBase } from './db';
import { horlogeReglee, reglerSources, retablirSourcesSysteme } from './horloge';

/** Dexie's range type of a read over every key (its `DBCoreRangeType.Any`, a const enum). */
const RANGE_TOUT = 3;

/** A new, empty store under a unique name. */
export function nouvelleBase(): BaseTekvor {
  return ouvrirBase('test-' + crypto.randomUUID());
}

/** A database dumped raw by `fabriquer-temoins.test.ts`: the schema that wrote it and every row. */
export interface BaseTemoin {
  version_schema: number;
  schema: Record<string, string>;
  tables: Record<string, Record<string, unknown>[]>;
}

/** A file of `store/fixtures/` as text. */
export function lireTemoin(nom: string): string {
  return readFileSync(new URL(`./fixtures/${nom}`, import.meta.url), 'utf8');
}

/**
 * Writes a témoin's rows under a new name with the témoin's own schema and version, as that
 * build of the application did, and returns the name, for today's code to open.
 */
export async function ecrireBaseTemoin(temoin: BaseTemoin): Promise<string> {
  const nom = 'test-temoin-' + crypto.randomUUID();
  const ancienne = new Dexie(nom);
  ancienne.version(temoin.version_schema).stores(temoin.schema);
  await ancienne.open();
  for (const [table, lignes] of Object.entries(temoin.tables)) await ancienne.table(table).bulkAdd(lignes);
  ancienne.close();
  return nom;
}

/** Gives each test a clock that starts at `debut` and moves on by `pasMs` at every reading. */
export function horlogeParTest(debut = '2026-11-28T09:00:00.000Z', pasMs = 1000): void {
  beforeEach(() => {
    reglerSources({ maintenant: horlogeReglee(debut, pasMs) });
  });
  afterEach(() => retablirSourcesSysteme());
}

/**
 * Counts the reads of one table from now on (call before the store opens): rows fetched by key,
 * whole scans and reads of a range (of an index, or of primary keys). While `echecs` is above
 * zero, each fetch by key fails and lowers it by one.
 */
export function espionnerLectures(db: BaseTekvor, table: string) {
  const lus = { parCle: 0, entieres: 0, parPlage: 0, echecs: 0 };
  db.use({
    stack: 'dbcore',
    name: 'espion-lectures',
    create: (bas: DBCore): DBCore => ({
      ...bas,
      table(nom) {
        const t = bas.table(nom);
        if (nom !== table) return t;
        return {
          ...t,
          getMany(req) {
            lus.parCle += req.keys.length;
            if (lus.echecs === 0) return t.getMany(req);
            lus.echecs -= 1;
            return Promise.reject(new Error('Disque occupé'));
          },
          query(req) {
            const entiere = req.query.index.isPrimaryKey && req.query.range.type === RANGE_TOUT;
            if (entiere) lus.entieres += 1;
            else lus.parPlage += 1;
            return t.query(req);
          },
        };
      },
    }),
  });
  return lus;
}
