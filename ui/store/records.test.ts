import { describe, expect, it } from 'vitest';
import { horlogeReglee, reglerSources } from './horloge';
import { type EntreeJournal, lireEntreesRecentes, verifierJournal } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import {
  enregistrerEnregistrement,
  enregistrerEnregistrements,
  genererExemples,
  lireTombstones,
  supprimerEnregistrements,
} from './records';
import type { BaseTekvor } from './db';
import type { Tombstone } from './tombstones';

const TABLE = 'interventions_it';
const journalComplet = async (db: BaseTekvor) => (await lireEntreesRecentes(db, 10_000)).reverse();
const resume = (e: EntreeJournal) => [e.utilisateur, e.action, e.cible, e.details];

/** n tombstones of another table, oldest first. */
const tombstonesAnciens = (n: number): Tombstone[] =>
  Array.from({ length: n }, (_, i) => ({
    table: 'caisse_it',
    id: `v${i}`,
    deleted_at: '2026-01-01T00:00:00.000Z',
    deleted_by: 'awa',
  }));

describe('save record', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z', 1000);

  it('creates a record with a full envelope and a CREATION entry', async () => {
    const db = nouvelleBase();
    const fiche = await enregistrerEnregistrement(db, TABLE, { nom_client: 'Awa', quantite: 2 }, 'awa');
    expect(fiche.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(fiche.op_uuid).toMatch(/^[0-9a-f-]{36}$/);
    expect(fiche).toMatchObject({
      nom_client: 'Awa',
      quantite: 2,
      version_enregistrement: 1,
      cree_le: '2026-11-28T09:00:00.000Z',
      modifie_le: '2026-11-28T09:00:00.000Z',
      est_formation: false,
    });
    expect(await db.table(TABLE).get(fiche.id as string)).toEqual(fiche);
    expect((await journalComplet(db)).map(resume)).toEqual([
      ['awa', 'CREATION', `${TABLE}:${fiche.id}`, 'version=1'],
    ]);
  });

  it('stores a given id and op_uuid as text', async () => {
    const db = nouvelleBase();
    const fiche = await enregistrerEnregistrement(db, TABLE, { id: 42, op_uuid: 7 }, 'awa');
    expect(fiche).toMatchObject({ id: '42', op_uuid: '7' });
    expect(await db.table(TABLE).get('42')).toBeDefined();
  });

  it('applies a write once when the same op_uuid arrives twice', async () => {
    const db = nouvelleBase();
    const premier = await enregistrerEnregistrement(
      db,
      TABLE,
      { id: 'r1', op_uuid: 'op-a', nom_client: 'Awa' },
      'awa',
    );
    const rejoue = await enregistrerEnregistrement(
      db,
      TABLE,
      { id: 'r1', op_uuid: 'op-a', nom_client: 'Autre' },
      'awa',
    );
    expect(rejoue).toEqual(premier);
    expect(await db.table(TABLE).get('r1')).toMatchObject({ nom_client: 'Awa', version_enregistrement: 1 });
    expect(await db.journal.count()).toBe(1);
  });

  it('applies a replay again once another write has changed the record', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'r1', op_uuid: 'op-a' }, 'awa');
    await enregistrerEnregistrement(db, TABLE, { id: 'r1', op_uuid: 'op-b' }, 'awa');
    const fiche = await enregistrerEnregistrement(db, TABLE, { id: 'r1', op_uuid: 'op-a' }, 'awa');
    expect(fiche).toMatchObject({ op_uuid: 'op-a', version_enregistrement: 3 });
  });

  it('keeps stored fields the save omits and ignores a carried version and creation time', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'r1', nom_client: 'Awa', observations: 'écran' }, 'awa');
    await db.table(TABLE).update('r1', { version_enregistrement: 2 });
    const fiche = await enregistrerEnregistrement(
      db,
      TABLE,
      { id: 'r1', nom_client: 'Awa K.', version_enregistrement: 9, cree_le: '1999-01-01T00:00:00.000Z' },
      'binta',
    );
    expect(fiche).toMatchObject({
      nom_client: 'Awa K.',
      observations: 'écran',
      version_enregistrement: 3,
      cree_le: '2026-11-28T09:00:00.000Z',
    });
    expect(fiche.modifie_le).toMatch(/^2026-11-28T09:00:0[1-9]\.000Z$/);
    expect((await journalComplet(db)).map(resume)[1]).toEqual([
      'binta',
      'MODIFICATION',
      `${TABLE}:r1`,
      'version=3',
    ]);
  });

  it.each([
    ['no version', {}, 1],
    ['a version that is not a whole number', { version_enregistrement: 'abc' }, 1],
    ['a version written as text', { version_enregistrement: '4' }, 5],
  ])('counts a stored record with %s from there', async (_cas, champs, attendue) => {
    const db = nouvelleBase();
    await db.table(TABLE).put({ id: 'r1', nom_client: 'Awa', ...champs });
    const fiche = await enregistrerEnregistrement(db, TABLE, { id: 'r1' }, 'awa');
    expect(fiche.version_enregistrement).toBe(attendue);
    expect(fiche.cree_le).toBe('2026-11-28T09:00:00.000Z');
  });

  it('keeps est_exemple as the merge gives it', async () => {
    const db = nouvelleBase();
    await genererExemples(db, 'awa');
    const modifie = await enregistrerEnregistrement(
      db,
      TABLE,
      { id: 'ex-module1-1', nom_client: 'X' },
      'awa',
    );
    expect(modifie.est_exemple).toBe(true);
    const devenueReelle = await enregistrerEnregistrement(
      db,
      TABLE,
      { id: 'ex-module1-1', est_exemple: false },
      'awa',
    );
    expect(devenueReelle.est_exemple).toBe(false);
  });

  it('in training mode marks the record and leaves journal and tombstones alone', async () => {
    const db = nouvelleBase();
    await supprimerEnregistrements(db, TABLE, ['r1'], 'awa');
    const avant = await db.journal.count();
    const fiche = await enregistrerEnregistrement(db, TABLE, { id: 'r1' }, 'eleve', true);
    expect(fiche.est_formation).toBe(true);
    expect(await db.journal.count()).toBe(avant);
    expect(await lireTombstones(db)).toHaveLength(1);
    // Deleting it is journaled and tombstoned like any other deletion.
    await supprimerEnregistrements(db, TABLE, ['r1'], 'eleve');
    expect((await journalComplet(db)).map(resume).at(-1)).toEqual([
      'eleve',
      'SUPPRESSION_GROUPEE',
      TABLE,
      'nb=1',
    ]);
    expect(await lireTombstones(db)).toMatchObject([{ table: TABLE, id: 'r1', deleted_by: 'eleve' }]);
  });

  it('removes the tombstone of a record saved again, and only that one', async () => {
    const db = nouvelleBase();
    await supprimerEnregistrements(db, TABLE, ['r1', 'r2'], 'awa');
    await supprimerEnregistrements(db, 'caisse_it', ['r1'], 'awa');
    await enregistrerEnregistrement(db, TABLE, { id: 'r1' }, 'awa');
    expect((await lireTombstones(db)).map((t) => `${t.table}|${t.id}`)).toEqual([
      `${TABLE}|r2`,
      'caisse_it|r1',
    ]);
  });

  it.each([
    ['comptes', 'Table inconnue : comptes'],
    ['inconnue', 'Table inconnue : inconnue'],
  ])('refuses to save into %s', async (table, message) => {
    const db = nouvelleBase();
    await expect(enregistrerEnregistrement(db, table, { id: 'x' }, 'awa')).rejects.toThrow(message);
    expect(await db.table('comptes').count()).toBe(0);
  });

  it('refuses values that are not an object, with a clear message', async () => {
    const db = nouvelleBase();
    await expect(enregistrerEnregistrement(db, TABLE, null as never, 'awa')).rejects.toThrow(
      'Enregistrement refusé : les valeurs de la fiche ne forment pas un objet.',
    );
  });

  it('leaves record, tombstones and journal as they were when the journal append fails', async () => {
    const db = nouvelleBase();
    reglerSources({ nouvelUuid: () => 'meme-id' });
    await enregistrerEnregistrement(db, TABLE, { id: 'r1', op_uuid: 'op-1', nom_client: 'Awa' }, 'awa');
    const tombstone = { table: TABLE, id: 'r1', deleted_at: '2026-01-01T00:00:00.000Z', deleted_by: 'awa' };
    await db.meta.put({ cle: 'tombstones_sync', valeur: [tombstone] });
    // The second append reuses the journal id 'meme-id' and is refused by the store.
    await expect(
      enregistrerEnregistrement(db, TABLE, { id: 'r1', op_uuid: 'op-2', nom_client: 'Bob' }, 'awa'),
    ).rejects.toThrow();
    await expect(
      enregistrerEnregistrement(db, TABLE, { id: 'r3', op_uuid: 'op-3' }, 'awa'),
    ).rejects.toThrow();
    expect(await db.table(TABLE).get('r1')).toMatchObject({
      nom_client: 'Awa',
      version_enregistrement: 1,
      op_uuid: 'op-1',
    });
    expect(await db.table(TABLE).get('r3')).toBeUndefined();
    expect(await lireTombstones(db)).toEqual([tombstone]);
    expect(await db.journal.count()).toBe(1);
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: 1 });
  });
});

describe('save records in one go', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z', 1000);

  it('saves each record as a single save would, in order, with a chained entry each', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'r1', op_uuid: 'op-1', nom_client: 'Awa' }, 'awa');
    const autre = { table: TABLE, id: 'r9', deleted_at: '2026-01-01T00:00:00.000Z', deleted_by: 'awa' };
    const garde = { ...autre, table: 'caisse_it', id: 'r2' };
    await db.meta.put({ cle: 'tombstones_sync', valeur: [{ ...autre, id: 'r2' }, garde, autre] });
    const stockes = await enregistrerEnregistrements(
      db,
      TABLE,
      [
        { id: 'r2', nom_client: 'Bob' },
        { id: 'r1', op_uuid: 'op-1', nom_client: 'rejoué' },
        { id: 'r1', nom_client: 'Awa K.' },
        { id: 'r2', quantite: 3 },
        { nom_client: 'Chloé' },
      ],
      'bob',
    );
    expect(stockes.map((e) => [e.nom_client, e.version_enregistrement])).toEqual([
      ['Bob', 1],
      ['Awa', 1],
      ['Awa K.', 2],
      ['Bob', 2],
      ['Chloé', 1],
    ]);
    expect(stockes[3]).toMatchObject({ quantite: 3, cree_le: stockes[0].cree_le });
    // Each save takes its own time, one tick of the test clock after the other.
    expect(String(stockes[4].modifie_le) > String(stockes[0].modifie_le)).toBe(true);
    expect(await db.table(TABLE).get('r2')).toEqual(stockes[3]);
    expect((await journalComplet(db)).slice(1).map(resume)).toEqual([
      ['bob', 'CREATION', `${TABLE}:r2`, 'version=1'],
      ['bob', 'MODIFICATION', `${TABLE}:r1`, 'version=2'],
      ['bob', 'MODIFICATION', `${TABLE}:r2`, 'version=2'],
      ['bob', 'CREATION', `${TABLE}:${stockes[4].id}`, 'version=1'],
    ]);
    expect(await verifierJournal(db)).toEqual({ intact: true, total: 5, anomalieIndex: null });
    expect(await lireTombstones(db)).toEqual([garde, autre]);
  });

  it('stores none of the records when one of them fails', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'r1', nom_client: 'Awa' }, 'awa');
    const avant = await db.table(TABLE).toArray();
    // A value the store cannot keep fails the whole list.
    await expect(
      enregistrerEnregistrements(db, TABLE, [{ id: 'r2' }, { id: 'r3', f: () => 1 }], 'awa'),
    ).rejects.toThrow();
    await expect(enregistrerEnregistrements(db, TABLE, [{ id: 'r2' }, null as never], 'awa')).rejects.toThrow(
      'ne forment pas un objet',
    );
    expect(await db.table(TABLE).toArray()).toEqual(avant);
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: 1 });
  });

  it('writes no journal entry and leaves the tombstones in training mode', async () => {
    const db = nouvelleBase();
    const tombstone = { table: TABLE, id: 'r1', deleted_at: '2026-01-01T00:00:00.000Z', deleted_by: 'awa' };
    await db.meta.put({ cle: 'tombstones_sync', valeur: [tombstone] });
    const stockes = await enregistrerEnregistrements(db, TABLE, [{ id: 'r1' }, {}], 'awa', true);
    expect(stockes.map((e) => e.est_formation)).toEqual([true, true]);
    expect(await db.journal.count()).toBe(0);
    expect(await lireTombstones(db)).toEqual([tombstone]);
  });
});

describe('delete records', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z', 1000);

  it('deletes the ids that exist, tombstones every id given with one time, and counts the ids given', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, TABLE, { id: 'a' }, 'awa');
    await enregistrerEnregistrement(db, TABLE, { id: 'b' }, 'awa');
    await enregistrerEnregistrement(db, TABLE, { id: 'garde' }, 'awa');
    expect(await supprimerEnregistrements(db, TABLE, ['a', 'b', 'absent'], 'binta')).toBe(3);
    expect(await db.table(TABLE).toCollection().primaryKeys()).toEqual(['garde']);
    const tombstones = await lireTombstones(db);
    const moment = tombstones[0].deleted_at;
    expect(moment > ((await db.table(TABLE).get('garde'))!.modifie_le as string)).toBe(true);
    expect(tombstones).toEqual(
      ['a', 'b', 'absent'].map((id) => ({ table: TABLE, id, deleted_at: moment, deleted_by: 'binta' })),
    );
    expect((await journalComplet(db)).map(resume).at(-1)).toEqual([
      'binta',
      'SUPPRESSION_GROUPEE',
      TABLE,
      'nb=3',
    ]);
  });

  it('writes nothing for an empty list', async () => {
    const db = nouvelleBase();
    expect(await supprimerEnregistrements(db, TABLE, [], 'awa')).toBe(0);
    expect(await db.journal.count()).toBe(0);
    expect(await db.meta.count()).toBe(0);
  });

  it('drops the oldest tombstone when a new deletion would pass 2000', async () => {
    const db = nouvelleBase();
    await db.meta.put({ cle: 'tombstones_sync', valeur: tombstonesAnciens(2000) });
    await supprimerEnregistrements(db, TABLE, ['neuf'], 'awa');
    const liste = await lireTombstones(db);
    expect(liste).toHaveLength(2000);
    expect(liste[0].id).toBe('v1');
    expect(liste[1999]).toMatchObject({ table: TABLE, id: 'neuf' });
  });

  it('updates a tombstone already in a full list in place', async () => {
    const db = nouvelleBase();
    await db.meta.put({ cle: 'tombstones_sync', valeur: tombstonesAnciens(2000) });
    await supprimerEnregistrements(db, 'caisse_it', ['v7'], 'binta');
    const liste = await lireTombstones(db);
    expect(liste).toHaveLength(2000);
    expect(liste[0].id).toBe('v0');
    expect(liste[7]).toEqual({
      table: 'caisse_it',
      id: 'v7',
      deleted_at: '2026-11-28T09:00:00.000Z',
      deleted_by: 'binta',
    });
  });

  it('reads a tombstone row that is not a list as empty and overwrites it', async () => {
    const db = nouvelleBase();
    await db.meta.put({ cle: 'tombstones_sync', valeur: { pas: 'une liste' } });
    expect(await lireTombstones(db)).toEqual([]);
    await supprimerEnregistrements(db, TABLE, ['a'], 'awa');
    expect(await lireTombstones(db)).toMatchObject([{ table: TABLE, id: 'a' }]);
  });

  it('leaves records and tombstones as they were when the journal append fails', async () => {
    const db = nouvelleBase();
    reglerSources({ nouvelUuid: () => 'meme-id' });
    await enregistrerEnregistrement(db, TABLE, { id: 'a' }, 'awa');
    await expect(supprimerEnregistrements(db, TABLE, ['a'], 'awa')).rejects.toThrow();
    expect(await db.table(TABLE).get('a')).toBeDefined();
    expect(await lireTombstones(db)).toEqual([]);
    expect(await db.journal.count()).toBe(1);
  });
});

describe('concurrent record operations', () => {
  it('leave a journal that verifies intact, one entry per change', async () => {
    // Every write in the same millisecond: order rests on the insertion counter alone.
    reglerSources({ maintenant: horlogeReglee('2026-11-28T09:00:00.000Z', 0) });
    const db = nouvelleBase();
    const tables = [
      'interventions_it',
      'catalogue_services',
      'stocks_materiel',
      'clients_parcs',
      'caisse_it',
    ];
    await Promise.all(tables.map((t) => enregistrerEnregistrement(db, t, { id: 'existant' }, 'awa')));
    const operations: Promise<unknown>[] = [];
    for (let i = 0; i < 60; i++) {
      const table = tables[i % tables.length];
      operations.push(
        enregistrerEnregistrement(db, table, { id: `r${i}`, valeur: i }, i % 2 ? 'awa' : 'collab_wifi'),
      );
      if (i % 6 === 0)
        operations.push(supprimerEnregistrements(db, table, [`r${i - 6}`, 'existant'], 'binta'));
    }
    operations.push(genererExemples(db, 'awa'));
    await Promise.all(operations);
    const attendu = 5 + 60 + 10 + 1;
    expect(await verifierJournal(db)).toEqual({ intact: true, total: attendu, anomalieIndex: null });
    const ordres = (await journalComplet(db)).map((e) => e.ordre);
    expect(ordres).toEqual(Array.from({ length: attendu }, (_, i) => i + 1));
  });
});
