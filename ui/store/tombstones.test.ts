import { describe, expect, it } from 'vitest';
import { lireEntreesRecentes } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { enregistrerEnregistrement } from './records';
import {
  appliquerTombstones,
  combinerTombstones,
  fusionnerTombstones,
  lireTombstones,
  normaliserTombstones,
  type Tombstone,
} from './tombstones';

const t = (
  table: string,
  id: string,
  deleted_at = '2026-01-01T00:00:00.000Z',
  deleted_by = 'awa',
): Tombstone => ({
  table,
  id,
  deleted_at,
  deleted_by,
});
const cles = (liste: Tombstone[]) => liste.map((x) => `${x.table}|${x.id}`);

describe('combining tombstone lists', () => {
  it.each([
    {
      cas: 'appends new keys in order',
      existants: [t('a', '1')],
      recus: [t('a', '2'), t('b', '1')],
      attendu: ['a|1', 'a|2', 'b|1'],
    },
    {
      cas: 'updates a known key in place',
      existants: [t('a', '1'), t('a', '2')],
      recus: [t('a', '1', 'tard')],
      attendu: ['a|1', 'a|2'],
    },
    {
      cas: 'keys by table and id together',
      existants: [t('a', '1')],
      recus: [t('b', '1')],
      attendu: ['a|1', 'b|1'],
    },
    {
      cas: 'collapses duplicates among received',
      existants: [],
      recus: [t('a', '1'), t('a', '1', 'tard')],
      attendu: ['a|1'],
    },
  ])('$cas', ({ existants, recus, attendu }) => {
    const liste = combinerTombstones(existants, recus);
    expect(cles(liste)).toEqual(attendu);
    // Every key holds the last entry received for it.
    const derniers = new Map(recus.map((r) => [`${r.table}|${r.id}`, r]));
    for (const [cle, r] of derniers) expect(liste.find((x) => `${x.table}|${x.id}` === cle)).toEqual(r);
  });

  it('keeps the last 2000 entries', () => {
    const existants = Array.from({ length: 1999 }, (_, i) => t('a', String(i)));
    const liste = combinerTombstones(existants, [t('b', 'x'), t('b', 'y'), t('a', '5', 'tard')]);
    expect(liste).toHaveLength(2000);
    expect(liste[0].id).toBe('1');
    expect(liste[4]).toEqual(t('a', '5', 'tard'));
    expect(cles(liste.slice(-2))).toEqual(['b|x', 'b|y']);
  });

  it.each([[undefined], [null], ['texte'], [{ table: 'a' }], [42]])('reads %j as an empty list', (valeur) => {
    expect(normaliserTombstones(valeur)).toEqual([]);
  });

  it('drops list entries that are not objects and keeps unknown fields of the others', () => {
    expect(normaliserTombstones([null, 'x', { ...t('a', '1'), appareil: 'pc-2' }])).toEqual([
      { ...t('a', '1'), appareil: 'pc-2' },
    ]);
  });
});

describe('merging received tombstones', () => {
  it('stores the merged list, whatever the tables', async () => {
    const db = nouvelleBase();
    await fusionnerTombstones(db, [t('interventions_it', '1')]);
    const liste = await fusionnerTombstones(db, [
      t('table_inconnue', '9'),
      t('interventions_it', '1', 'tard'),
    ]);
    expect(liste).toEqual([t('interventions_it', '1', 'tard'), t('table_inconnue', '9')]);
    expect(await lireTombstones(db)).toEqual(liste);
  });
});

describe('applying received tombstones', () => {
  horlogeParTest();

  it('deletes the local records they name, whatever their version, and journals the count', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'r1' }, 'awa');
    await db
      .table('interventions_it')
      .update('r1', { version_enregistrement: 50, modifie_le: '2099-01-01T00:00:00.000Z' });
    await enregistrerEnregistrement(db, 'caisse_it', { id: 'r2' }, 'awa');
    await enregistrerEnregistrement(db, 'caisse_it', { id: 'garde' }, 'awa');
    const recus = [t('interventions_it', 'r1'), t('caisse_it', 'r2'), t('caisse_it', 'absent')];
    expect(await appliquerTombstones(db, recus, 'binta')).toBe(2);
    expect(await db.table('interventions_it').count()).toBe(0);
    expect(await db.table('caisse_it').toCollection().primaryKeys()).toEqual(['garde']);
    expect(await lireTombstones(db)).toEqual(recus);
    const [derniere] = await lireEntreesRecentes(db, 1);
    expect(derniere).toMatchObject({
      utilisateur: 'binta',
      action: 'SYNC_TOMBSTONES',
      cible: 'sync_locale',
      details: 'nb=2',
    });
  });

  it('merges tombstones of other tables or without id but deletes nothing and journals nothing', async () => {
    const db = nouvelleBase();
    await db.comptes.put({ id: 'r1' });
    await db.table('caisse_it').put({ id: '' });
    const recus = [t('comptes', 'r1'), t('caisse_it', '')];
    expect(await appliquerTombstones(db, recus, 'binta')).toBe(0);
    expect(await db.comptes.get('r1')).toBeDefined();
    expect(await db.table('caisse_it').get('')).toBeDefined();
    expect(await lireTombstones(db)).toEqual(recus);
    expect(await db.journal.count()).toBe(0);
  });

  it('changes nothing for an empty list', async () => {
    const db = nouvelleBase();
    expect(await appliquerTombstones(db, [], 'binta')).toBe(0);
    expect(await db.meta.count()).toBe(0);
    expect(await db.journal.count()).toBe(0);
  });
});
