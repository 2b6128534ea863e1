import { describe, expect, it } from 'vitest';
import { CLES_MAX_PAR_TABLE, suivreChangements, type ClesModifiees } from './changements';
import type { BaseTekvor } from './db';
import { enregistrerInvitations } from './equipe';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { enregistrerEnregistrement, supprimerEnregistrements } from './records';

horlogeParTest();

const TICKETS = 'interventions_it';
const STOCK = 'stocks_materiel';
const lignes = (n: number, prefixe: string) =>
  Array.from({ length: n }, (_, i) => ({ id: `${prefixe}${i}` }));

/** A store already opened, so that its creation is not reported as a change. */
async function baseOuverte(): Promise<BaseTekvor> {
  const db = nouvelleBase();
  await db.open();
  return db;
}

/** The taken keys in a form easy to compare: sorted ids, or 'toute'. */
const lisible = (cles: ClesModifiees) =>
  Object.fromEntries([...cles].map(([t, ids]) => [t, ids === 'toute' ? ids : [...ids].sort()]));

describe('the keys written in the module tables', () => {
  it.each<[string, (db: BaseTekvor) => Promise<unknown>, Record<string, unknown>]>([
    [
      'saves and deletes, by table',
      async (db) => {
        await enregistrerEnregistrement(db, TICKETS, { id: 'T-2' }, 'jean');
        await enregistrerEnregistrement(db, TICKETS, { id: 'T-1' }, 'jean', true);
        await supprimerEnregistrements(db, STOCK, ['S-9'], 'jean');
      },
      { [TICKETS]: ['T-1', 'T-2'], [STOCK]: ['S-9'] },
    ],
    ['a cleared table, whole', (db) => db.table(TICKETS).clear(), { [TICKETS]: 'toute' }],
    [
      'a range delete, whole',
      (db) => db.table(TICKETS).where('id').between('A', 'M').delete(),
      { [TICKETS]: 'toute' },
    ],
    // Dexie reports a put of 50 rows or more as the whole table.
    ['a large batch, whole', (db) => db.table(STOCK).bulkPut(lignes(50, 'S-')), { [STOCK]: 'toute' }],
    [
      'too many keys for one table, whole',
      async (db) => {
        for (let i = 0; i * 40 <= CLES_MAX_PAR_TABLE; i += 1)
          await db.table(STOCK).bulkPut(lignes(40, `S${i}-`));
      },
      { [STOCK]: 'toute' },
    ],
    [
      'not the accounts, the journal or meta',
      async (db) => {
        await db.comptes.put({ id: 'c1' });
        await enregistrerInvitations(db, []);
      },
      {},
    ],
  ])('%s', async (_cas, ecrire, attendu) => {
    const db = await baseOuverte();
    const suivi = suivreChangements(db);
    await ecrire(db);
    expect(lisible(suivi.prendreClesModifiees())).toEqual(attendu);
    suivi.arreter();
  });

  it('forgets what was taken, counts every write, and ignores other stores', async () => {
    const db = await baseOuverte();
    const autre = await baseOuverte();
    const suivi = suivreChangements(db);
    await enregistrerEnregistrement(db, TICKETS, { id: 'T-1' }, 'jean');
    await enregistrerEnregistrement(autre, TICKETS, { id: 'X-1' }, 'jean');
    expect(lisible(suivi.prendreClesModifiees())).toEqual({ [TICKETS]: ['T-1'] });
    expect(lisible(suivi.prendreClesModifiees())).toEqual({});
    const avant = suivi.generation();
    await db.comptes.put({ id: 'c1' });
    await db.table(TICKETS).put({ id: 'T-3' });
    expect(suivi.generation()).toBe(avant + 2);
    expect(lisible(suivi.prendreClesModifiees())).toEqual({ [TICKETS]: ['T-3'] });
    suivi.arreter();
    await db.table(TICKETS).put({ id: 'T-4' });
    expect(suivi.generation()).toBe(avant + 2);
  });
});
