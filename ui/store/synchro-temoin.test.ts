// A sync package exported by an earlier build (from the schema-1 témoin database): every later
// build must still import it, into an empty installation as into the one it came from.
import { describe, expect, it } from 'vitest';
import { MODULES } from '../domain/definitions';
import { ouvrirBase } from './db';
import { type BaseTemoin, ecrireBaseTemoin, horlogeParTest, lireTemoin, nouvelleBase } from './outils-test';
import { lireTombstones } from './records';
import { importerPaquet, lirePaquet } from './synchro';

const PAQUET = lireTemoin('schema-v1/sync-atlx-1797242431000.json');
const BASE_V1 = JSON.parse(lireTemoin('schema-v1/base.json')) as BaseTemoin;

describe('sync package written by an earlier build', () => {
  horlogeParTest('2027-01-05T09:00:00.000Z');

  it('brings every record and tombstone into an empty installation, unchanged', async () => {
    const paquet = lirePaquet(PAQUET);
    expect(paquet).toMatchObject({ version_format: 1, appareil_emetteur: 'Poste témoin' });
    const db = nouvelleBase();
    const r = await importerPaquet(db, paquet, 'proprietaire');
    expect(r).toEqual({ ajoutes: 24, misAJour: 0, supprimes: 0, conflits: [] });
    const tables = paquet.tables as Record<string, Record<string, unknown>[]>;
    for (const m of MODULES) {
      const parId = (l: Record<string, unknown>[]) =>
        [...l].sort((a, b) => String(a.id).localeCompare(String(b.id)));
      expect(parId(await db.table(m.table).toArray()), m.table).toEqual(parId(tables[m.table]));
    }
    expect(await lireTombstones(db)).toEqual(paquet.tombstones);
    db.close();
  });

  it('changes nothing in the installation it came from, upgraded since', async () => {
    const db = ouvrirBase(await ecrireBaseTemoin(BASE_V1));
    const r = await importerPaquet(db, lirePaquet(PAQUET), 'proprietaire');
    expect(r).toEqual({ ajoutes: 0, misAJour: 0, supprimes: 0, conflits: [] });
    expect(await db.table('interventions_it').toArray()).toEqual(BASE_V1.tables.interventions_it);
    db.close();
  });
});
