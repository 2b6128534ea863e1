import { describe, expect, it } from 'vitest';
import { MODULES } from '../domain/definitions';
import type { BaseTekvor } from '../store/db';
import { horlogeParTest, nouvelleBase } from '../store/outils-test';
import {
  enregistrerEnregistrement,
  enregistrerEnregistrements,
  supprimerEnregistrements,
} from '../store/records';
import { restaurerContenu } from '../store/restauration';
import type { ChangementsDonnees } from './acces';
import { accesLocal } from './local';

horlogeParTest();

const TICKETS = 'interventions_it';
const STOCK = 'stocks_materiel';

/** A store already opened, so that its creation is not reported as a change. */
async function baseOuverte(): Promise<BaseTekvor> {
  const db = nouvelleBase();
  await db.open();
  return db;
}

/** Each listener's reports in a form easy to compare: table → sorted ids, or 'toute'. */
function ecouter(db: BaseTekvor, tables: readonly string[], ids?: readonly string[]) {
  const recus: Record<string, string[] | 'toute'>[] = [];
  const arreter = accesLocal(db, { utilisateur: 'jean', formation: false }).surChangements(
    tables,
    (c: ChangementsDonnees) =>
      recus.push(Object.fromEntries([...c].map(([t, i]) => [t, i === 'toute' ? i : [...i].sort()]))),
    ids,
  );
  return { recus, arreter };
}

describe("the principal's change feed", () => {
  it.each<[string, (db: BaseTekvor) => Promise<unknown>, Record<string, string[] | 'toute'>[]]>([
    [
      'a save and a deletion by the record operations',
      async (db) => {
        await enregistrerEnregistrement(db, TICKETS, { id: 'T-1' }, 'jean');
        await supprimerEnregistrements(db, TICKETS, ['T-1'], 'jean');
      },
      [{ [TICKETS]: ['T-1'] }, { [TICKETS]: ['T-1'] }],
    ],
    [
      "an import's batch, in one report",
      (db) => enregistrerEnregistrements(db, TICKETS, [{ id: 'T-1' }, { id: 'T-2' }], 'jean', false),
      [{ [TICKETS]: ['T-1', 'T-2'] }],
    ],
    [
      'a restore, which replaces the tables whole',
      (db) => restaurerContenu(db, { [TICKETS]: [{ id: 'T-9' }] }, 'awa'),
      [{ [TICKETS]: 'toute' }],
    ],
  ])('reports %s to a listener of the table', async (_cas, ecrire, attendus) => {
    const db = await baseOuverte();
    const { recus } = ecouter(db, [TICKETS]);
    await ecrire(db);
    expect(recus).toEqual(attendus);
  });

  it('tells each listener only its tables and ids, and nothing once it left', async () => {
    const db = await baseOuverte();
    const stock = ecouter(db, [STOCK]);
    const ticket1 = ecouter(db, [TICKETS], ['T-1']);
    const tous = ecouter(
      db,
      MODULES.map((m) => m.table),
    );
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-2' }, 'jean');
    await enregistrerEnregistrements(db, TICKETS, [{ id: 'T-1' }, { id: 'T-3' }], 'jean', false);
    // Accounts and the team's lists are not records: nobody hears of them.
    await db.comptes.put({ id: 'c1' });
    expect(stock.recus).toEqual([]);
    expect(ticket1.recus).toEqual([{ [TICKETS]: ['T-1'] }]);
    expect(tous.recus).toEqual([{ [TICKETS]: ['T-2'] }, { [TICKETS]: ['T-1', 'T-3'] }]);

    ticket1.arreter();
    await db.table(TICKETS).clear();
    expect(ticket1.recus).toHaveLength(1);
    expect(tous.recus.at(-1)).toEqual({ [TICKETS]: 'toute' });
  });

  it('does not mix two stores', async () => {
    const [a, b] = [await baseOuverte(), await baseOuverte()];
    const surA = ecouter(a, [TICKETS]);
    await enregistrerEnregistrement(b, TICKETS, { id: 'T-1' }, 'jean');
    expect(surA.recus).toEqual([]);
  });
});
