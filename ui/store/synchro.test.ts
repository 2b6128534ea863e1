import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../domain/definition';
import { comparerEnregistrements, contenusDifferents } from './comparaison';
import type { BaseTekvor } from './db';
import { lireEntreesRecentes } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { enregistrerEnregistrement, lireTombstones, supprimerEnregistrements } from './records';
import {
  construirePaquet,
  importerPaquet,
  lirePaquet,
  messageExportPaquet,
  messageImportPaquet,
  nomFichierPaquet,
  textePaquet,
} from './synchro';

const r = (id: string, version: number | undefined, extra: Enregistrement = {}): Enregistrement => ({
  id,
  op_uuid: `op-${id}-${String(version)}`,
  version_enregistrement: version,
  modifie_le: '2026-01-01T00:00:00.000Z',
  nom_client: 'Ngoma',
  ...extra,
});

describe('comparing records', () => {
  it.each([
    { cas: 'unknown id → add', local: [], recu: r('a', 1), attendu: 'ajoutes' },
    {
      cas: 'higher version → replace',
      local: [r('a', 2)],
      recu: r('a', 3, { nom_client: 'X' }),
      attendu: 'remplaces',
    },
    {
      cas: 'lower version with other contents → nothing',
      local: [r('a', 4)],
      recu: r('a', 3, { nom_client: 'X' }),
      attendu: null,
    },
    {
      cas: 'same version, other contents → conflict',
      local: [r('a', 4)],
      recu: r('a', 4, { nom_client: 'X' }),
      attendu: 'conflits',
    },
    {
      cas: 'same version, only modifie_le and op_uuid differ → nothing',
      local: [r('a', 4)],
      recu: r('a', 4, { modifie_le: '2027-01-01T00:00:00.000Z', op_uuid: 'autre' }),
      attendu: null,
    },
    {
      cas: 'same version, a field on one side only → conflict',
      local: [r('a', 4)],
      recu: r('a', 4, { remarque: '' }),
      attendu: 'conflits',
    },
    {
      cas: 'no version on the package side → nothing',
      local: [r('a', 4)],
      recu: r('a', undefined, { nom_client: 'X' }),
      attendu: null,
    },
    {
      cas: 'no version on the local side → nothing',
      local: [r('a', undefined)],
      recu: r('a', 9),
      attendu: null,
    },
  ])('$cas', ({ local, recu, attendu }) => {
    const c = comparerEnregistrements(local, [recu], 'interventions_it');
    const tailles = { ajoutes: c.ajoutes.length, remplaces: c.remplaces.length, conflits: c.conflits.length };
    expect(tailles).toEqual({ ajoutes: 0, remplaces: 0, conflits: 0, ...(attendu ? { [attendu]: 1 } : {}) });
  });

  it('builds the conflict with both versions and the package source; skips entries that are not records', () => {
    const local = r('a', 4);
    const recu = r('a', 4, { nom_client: 'X' });
    const c = comparerEnregistrements(
      [local],
      [recu, 'x', null, [1], { nom_client: 'sans id' }],
      'caisse_it',
    );
    expect(c.conflits).toEqual([{ table: 'caisse_it', id: 'a', local, distant: recu, source: 'paquet' }]);
    expect(c.ajoutes).toEqual([]);
  });

  it('compares nested values by content', () => {
    expect(contenusDifferents({ l: [1, { a: 2 }] }, { l: [1, { a: 2 }] })).toBe(false);
    expect(contenusDifferents({ l: [1, { a: 2 }] }, { l: [1, { a: 3 }] })).toBe(true);
  });
});

async function atelier(db: BaseTekvor) {
  await enregistrerEnregistrement(db, 'interventions_it', { id: 'i1', nom_client: 'Ngoma' }, 'awa');
  await enregistrerEnregistrement(db, 'interventions_it', { id: 'i2', nom_client: 'Mabiala' }, 'awa');
  await enregistrerEnregistrement(db, 'interventions_it', { id: 'f1', nom_client: 'Élève' }, 'awa', true);
  await enregistrerEnregistrement(db, 'caisse_it', { id: 'k1', montant: 5000 }, 'awa');
  await supprimerEnregistrements(db, 'caisse_it', ['k1'], 'awa');
}

describe('sync package', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z');

  it('exports every table without training records, with the tombstones, as indented JSON under its name', async () => {
    const db = nouvelleBase();
    await atelier(db);
    const p = await construirePaquet(db, 'Atelier Mpila');
    expect(p).toMatchObject({ version_format: 1, appareil_emetteur: 'Atelier Mpila' });
    expect(Object.keys(p.tables)).toEqual([
      'interventions_it',
      'catalogue_services',
      'stocks_materiel',
      'clients_parcs',
      'caisse_it',
    ]);
    expect(p.tables.interventions_it.map((x) => x.id)).toEqual(['i1', 'i2']);
    expect(p.tombstones.map((t) => `${t.table}|${t.id}`)).toEqual(['caisse_it|k1']);
    expect(textePaquet(p)).toMatch(/^\{\n {2}"version_format": 1,\n/);
    expect(nomFichierPaquet(1796102742200)).toBe('sync-atlx-1796102742200.json');
    expect(messageExportPaquet(1, { ok: true, message: 'Fichier enregistré.' })).toBe(
      'Paquet de synchronisation exporté (incluant 1 suppression(s)). Fichier enregistré.',
    );
    expect(messageExportPaquet(1, { ok: false, message: 'Échec.' })).toBe('Échec.');
  });

  it('changes nothing when importing its own fresh export', async () => {
    const db = nouvelleBase();
    await atelier(db);
    const avant = await db.table('interventions_it').toArray();
    const journal = (await lireEntreesRecentes(db, 100)).length;
    const res = await importerPaquet(db, lirePaquet(textePaquet(await construirePaquet(db, 'x'))), 'awa');
    expect(messageImportPaquet(res)).toBe(
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    expect(await db.table('interventions_it').toArray()).toEqual(avant);
    expect(await lireEntreesRecentes(db, 100)).toHaveLength(journal);
  });

  it('applies tombstones first, then writes additions and newer versions unchanged, and collects conflicts', async () => {
    const principal = nouvelleBase();
    await atelier(principal);
    await enregistrerEnregistrement(principal, 'stocks_materiel', { id: 's1', designation: 'Écran' }, 'awa');
    await enregistrerEnregistrement(
      principal,
      'catalogue_services',
      { id: 'c1', designation: 'Formatage' },
      'awa',
    );
    const second = nouvelleBase();
    // The second installation received i1, i2 and s1 earlier, then changed them on its own.
    await importerPaquet(second, await construirePaquet(principal, 'p'), 'kofi');
    await enregistrerEnregistrement(
      second,
      'interventions_it',
      { id: 'i1', nom_client: 'Ngoma (2)' },
      'kofi',
    ); // v2
    await enregistrerEnregistrement(
      second,
      'stocks_materiel',
      { id: 's1', designation: 'Écran 24"' },
      'kofi',
    ); // v2
    await enregistrerEnregistrement(
      second,
      'catalogue_services',
      { id: 'c1', designation: 'Formatage + pilotes' },
      'kofi',
    ); // v2
    await supprimerEnregistrements(second, 'interventions_it', ['i2'], 'kofi');
    await enregistrerEnregistrement(second, 'clients_parcs', { id: 'cl1', nom_complet: 'Neuf' }, 'kofi');
    // Meanwhile the principal changes i1 and s1 too.
    await enregistrerEnregistrement(
      principal,
      'interventions_it',
      { id: 'i1', nom_client: 'Ngoma (P)' },
      'awa',
    ); // v2
    await enregistrerEnregistrement(
      principal,
      'stocks_materiel',
      { id: 's1', designation: 'Écran 27"' },
      'awa',
    ); // v2
    await enregistrerEnregistrement(
      principal,
      'stocks_materiel',
      { id: 's1', designation: 'Écran 27" HD' },
      'awa',
    ); // v3

    const paquet = await construirePaquet(second, 's');
    const res = await importerPaquet(principal, lirePaquet(textePaquet(paquet)), 'awa');

    expect({ ...res, conflits: res.conflits.map((c) => c.id) }).toEqual({
      ajoutes: 1,
      misAJour: 1,
      supprimes: 1,
      conflits: ['i1'],
    });
    expect(await principal.table('clients_parcs').get('cl1')).toEqual(paquet.tables.clients_parcs[0]);
    expect(await principal.table('catalogue_services').get('c1')).toEqual(
      paquet.tables.catalogue_services[0],
    );
    expect(await principal.table('interventions_it').get('i2')).toBeUndefined();
    expect((await principal.table('stocks_materiel').get('s1'))?.designation).toBe('Écran 27" HD');
    expect((await principal.table('interventions_it').get('i1'))?.nom_client).toBe('Ngoma (P)');
    const journal = await lireEntreesRecentes(principal, 1);
    expect(journal[0]).toMatchObject({ action: 'SYNC_TOMBSTONES', details: 'nb=1' });
  });

  it('brings back a record deleted here when a later package still holds it, and keeps its tombstone', async () => {
    const source = nouvelleBase();
    await atelier(source);
    const db = nouvelleBase();
    await importerPaquet(db, await construirePaquet(source, 's'), 'awa');
    await supprimerEnregistrements(db, 'interventions_it', ['i1'], 'awa');
    const res = await importerPaquet(db, await construirePaquet(source, 's'), 'awa');
    expect(res.ajoutes).toBe(1);
    expect(await db.table('interventions_it').get('i1')).toBeDefined();
    expect((await lireTombstones(db)).map((t) => t.id)).toContain('i1');
  });

  it.each([
    ['a table that is not a list', { tables: { interventions_it: 'abc', clients_parcs: [r('cl1', 1)] } }, 1],
    ['no tables at all', { tombstones: [] }, 0],
    ['tables that are not an object', { tables: [r('cl1', 1)] }, 0],
    [
      'a table this installation does not have',
      { tables: { inconnue: [r('z', 1)], clients_parcs: [r('cl1', 1)] } },
      1,
    ],
  ])('imports only the valid parts of a package with %s', async (_cas, paquet, ajoutes) => {
    const db = nouvelleBase();
    await atelier(db);
    const res = await importerPaquet(db, paquet, 'awa');
    expect(res.ajoutes).toBe(ajoutes);
    expect(await db.table('interventions_it').count()).toBe(3);
  });

  it.each(['', 'pas du JSON', '[1,2]', 'null', '42'])(
    'refuses a file that is not a JSON object (%j)',
    (texte) => {
      expect(() => lirePaquet(texte)).toThrow('Fichier de synchronisation invalide.');
    },
  );
});
