import { expect, it } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { accesLocal } from '../../donnees/local';
import { suivreChangements } from '../../store/changements';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import { creerCyclePrincipal } from './cycle';

horlogeParTest();

const TABLE = 'interventions_it';

it("reports a phone's changes applied by the pull cycle through the store's change feed", async () => {
  const db = nouvelleBase();
  await db.open();
  const tirages = [
    {
      mutations: [
        {
          type: 'upsert',
          table: TABLE,
          op_uuid: 'op-1',
          record: { id: 'T-1', op_uuid: 'op-1', numero_ticket: 'T-1' },
          utilisateur: 'grace',
        },
        { type: 'delete', table: TABLE, id: 'T-0', utilisateur: 'grace' },
      ],
    },
  ];
  const cycle = creerCyclePrincipal({
    db,
    suivi: suivreChangements(db),
    profil: () => PROFIL_PAR_DEFAUT,
    invitationsEnMemoire: () => [],
    pont: {
      tirer: async () => JSON.stringify(tirages.shift() ?? { mutations: [] }),
      pousser: async () => undefined,
      pousserLignes: async () => undefined,
    },
  });
  const acces = accesLocal(db, { utilisateur: 'proprio', formation: false });
  const ecoutes = { fiche: [] as string[][], stock: 0 };
  acces.surChangements([TABLE], (c) => ecoutes.fiche.push([...(c.get(TABLE) as Set<string>)]), ['T-1']);
  acces.surChangements(['stocks_materiel'], () => (ecoutes.stock += 1));

  expect(await cycle.executer()).toBe('termine');
  expect(ecoutes).toEqual({ fiche: [['T-1']], stock: 0 });
});
