import { describe, expect, it } from 'vitest';
import { lireEnregistrementsModule, lireEnregistrementsParIds } from './lecture';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { tableParNom } from './db';

horlogeParTest();

const TABLE = 'interventions_it';

describe('reading a module list, whole or by id', () => {
  it('keeps to one mode: by id, a record of the other mode or a missing one is absent', async () => {
    const db = nouvelleBase();
    await tableParNom(db, TABLE).bulkPut([
      { id: 'a', nom_client: 'Cabinet Mavoungou', est_formation: false },
      { id: 'b', nom_client: 'Hôtel Olympic' },
      { id: 'f', nom_client: 'Exercice', est_formation: true },
    ]);
    expect((await lireEnregistrementsModule(db, TABLE, false)).map((e) => e.id).sort()).toEqual(['a', 'b']);
    expect((await lireEnregistrementsModule(db, TABLE, true)).map((e) => e.id)).toEqual(['f']);

    const normal = await lireEnregistrementsParIds(db, TABLE, ['b', 'f', 'absent'], false);
    expect([normal.trouves.map((e) => e.id), normal.absents]).toEqual([['b'], ['f', 'absent']]);
    const formation = await lireEnregistrementsParIds(db, TABLE, ['a', 'f'], true);
    expect([formation.trouves.map((e) => e.id), formation.absents]).toEqual([['f'], ['a']]);
  });
});
