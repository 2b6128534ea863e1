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

describe("the principal's linked reads and grouped writes", () => {
  const CAISSE = 'caisse_it';

  it.each([
    ['through an index', TICKETS, 'client_id'],
    ['without an index, by reading the table', STOCK, 'fournisseur_id'],
  ])('finds the records whose key equals a value %s, in the mode of the access', async (_, table, cle) => {
    const db = await baseOuverte();
    const acces = accesLocal(db, { utilisateur: 'jean', formation: false });
    const formation = accesLocal(db, { utilisateur: 'jean', formation: true });
    await acces.enregistrer(table, { id: 'a', [cle]: 'c1' });
    await acces.enregistrer(table, { id: 'b', [cle]: 'c2' });
    await acces.enregistrer(table, { id: 'c', [cle]: 'c1' });
    await formation.enregistrer(table, { id: 'f', [cle]: 'c1' });
    expect((await acces.lireLies(table, cle, 'c1')).map((e) => e.id).sort()).toEqual(['a', 'c']);
    expect((await formation.lireLies(table, cle, 'c1')).map((e) => e.id)).toEqual(['f']);
  });

  it('writes a group in training mode as training records, all or none', async () => {
    const db = await baseOuverte();
    const formation = accesLocal(db, { utilisateur: 'jean', formation: true });
    const ok = await formation.enregistrerGroupe([
      { type: 'upsert', table: TICKETS, record: { id: 't1', montant_verse: 5000 } },
      { type: 'upsert', table: CAISSE, record: { id: 'o1', ticket_id: 't1', montant_entree: 5000 } },
    ]);
    expect(ok.ok).toBe(true);
    const lignes = [await db.table(TICKETS).get('t1'), await db.table(CAISSE).get('o1')];
    expect(lignes.map((l) => l?.est_formation)).toEqual([true, true]);
    expect(await db.table('journal').count()).toBe(0);

    const refuse = await formation.enregistrerGroupe([
      { type: 'upsert', table: TICKETS, record: { id: 't2' } },
      { type: 'upsert', table: 'pas_une_table', record: { id: 'x' } },
    ]);
    expect(refuse.ok).toBe(false);
    expect(await db.table(TICKETS).get('t2')).toBeUndefined();
  });
});
