import { afterEach, describe, expect, it } from 'vitest';
import { lireEntreesRecentes } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { importerPaquet } from './synchro';
import {
  abonnerConflits,
  ajouterConflits,
  conflitsEnAttente,
  reporterConflits,
  resoudreConflit,
  retirerPremierConflit,
  type Conflit,
} from './conflits';
import type { BaseTekvor } from './db';

/** A local record at version 4 and a package holding the same record at version 4, changed. */
async function conflitV4(db: BaseTekvor): Promise<Conflit> {
  const local = { id: 'a1b2c3d4e5f6a7b8', nom_client: 'Ngoma', op_uuid: 'op-l', version_enregistrement: 4 };
  await db.table('interventions_it').put(local);
  const distant = { ...local, nom_client: 'Ngoma Bis', op_uuid: 'op-d' };
  const { conflits } = await importerPaquet(db, { tables: { interventions_it: [distant] } }, 'awa');
  expect(conflits).toHaveLength(1);
  return conflits[0];
}

afterEach(() => reporterConflits());

describe('conflict resolution on the principal', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z');

  it.each([
    ['local', 'Ngoma', 'CONFLIT_RESOLU_LOCAL', 'version locale conservée'],
    ['distant', 'Ngoma Bis', 'CONFLIT_RESOLU_DISTANT', 'version distante appliquée'],
  ] as const)(
    'keeping the %s side stores version 5 with a fresh op_uuid and journals it',
    async (choix, nom, action, texte) => {
      const db = nouvelleBase();
      const conflit = await conflitV4(db);
      const r = await resoudreConflit(db, conflit, choix, 'awa');
      expect(r).toEqual({ version: 5, message: `Conflit résolu sur a1b2c3d4e5 (${texte}).` });
      const stocke = await db.table('interventions_it').get('a1b2c3d4e5f6a7b8');
      expect(stocke).toMatchObject({
        nom_client: nom,
        version_enregistrement: 5,
        modifie_le: expect.any(String),
      });
      expect(stocke?.op_uuid).toMatch(/^[0-9a-f-]{36}$/);
      expect((await lireEntreesRecentes(db, 1))[0]).toMatchObject({
        utilisateur: 'awa',
        action,
        cible: 'interventions_it:a1b2c3d4e5f6a7b8',
        details: 'version=5',
      });
    },
  );

  it('counts a missing version as 1', async () => {
    const db = nouvelleBase();
    const conflit: Conflit = {
      table: 'caisse_it',
      id: 'k',
      local: { id: 'k' },
      distant: { id: 'k', x: 1 },
      source: 'wifi',
    };
    expect((await resoudreConflit(db, conflit, 'distant', 'awa')).version).toBe(2);
  });

  it('"Reporter" empties the pending list and writes nothing; importing again raises the conflict again', async () => {
    const db = nouvelleBase();
    const conflit = await conflitV4(db);
    const changements: number[] = [];
    const fin = abonnerConflits(() => changements.push(conflitsEnAttente().length));
    ajouterConflits([conflit, { ...conflit, id: 'autre' }]);
    const journal = (await lireEntreesRecentes(db, 100)).length;
    reporterConflits();
    expect(conflitsEnAttente()).toEqual([]);
    expect(await db.table('interventions_it').get(conflit.id)).toEqual(conflit.local);
    expect(await lireEntreesRecentes(db, 100)).toHaveLength(journal);
    expect(
      (await importerPaquet(db, { tables: { interventions_it: [conflit.distant] } }, 'awa')).conflits,
    ).toHaveLength(1);
    fin();
    expect(changements).toEqual([2, 0]);
  });

  it('drops only the resolved conflict from the front of the list', () => {
    const a: Conflit = { table: 't', id: 'a', local: {}, distant: {}, source: 'paquet' };
    const b = { ...a, id: 'b' };
    ajouterConflits([a, b]);
    retirerPremierConflit(b);
    expect(conflitsEnAttente()).toEqual([a, b]);
    retirerPremierConflit(a);
    expect(conflitsEnAttente()).toEqual([b]);
  });
});
