import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../definition';
import { MODE_NON_PRECISE, attenduParMode } from './attendu';
import { clotureRetenue, type ClotureCaisse } from './cloture';
import { calculerEcarts, messageCompteManquant, messageCompteNonEntier } from './ecart';
import { modificationsApresCloture } from './modifications';
import { operationsDuJour } from './operationsDuJour';
import { preparerCloture } from './preparation';
import { contenuRapportCloture } from './rapport';

const JOUR = '28/11/2026';

function op(id: string, valeurs: Enregistrement = {}): Enregistrement {
  return {
    id,
    numero_piece: `CAI-${id}`,
    date_operation: JOUR,
    libelle_operation: `Opération ${id}`,
    mode_paiement: 'Espèces',
    montant_entree: 0,
    montant_sortie: 0,
    statut: 'Validé',
    version_enregistrement: 1,
    cree_le: '2026-11-28T08:00:00.000Z',
    ...valeurs,
  };
}

describe('the operations a close counts', () => {
  it.each([
    ['validated', { statut: 'Validé' }, true],
    ['still to be checked', { statut: 'À pointer' }, true],
    ['waiting for its receipt', { statut: 'Justificatif en attente' }, true],
    ['without a status', { statut: '' }, true],
    ['cancelled', { statut: 'Annulée' }, false],
    ['of training mode', { est_formation: true }, false],
    ['of another day', { date_operation: '27/11/2026' }, false],
    ['dated with spaces around', { date_operation: ` ${JOUR} ` }, true],
  ])('an operation %s: counted %s', (_, valeurs, compte) => {
    expect(operationsDuJour([op('a', valeurs)], JOUR)).toHaveLength(compte ? 1 : 0);
  });
});

describe('what is expected by mode', () => {
  it('sums entries less exits per mode, the usual modes first, an unnamed mode last', () => {
    const lignes = attenduParMode([
      op('1', { mode_paiement: 'Wave', montant_entree: 5000 }),
      op('2', { mode_paiement: '', montant_entree: 1000 }),
      op('3', { montant_entree: 20000 }),
      op('4', { montant_sortie: 3500 }),
      op('5', { mode_paiement: 'Chèque', montant_entree: 7000 }),
      op('6', { mode_paiement: 'MTN Mobile Money', montant_entree: '2500', montant_sortie: 10000 }),
    ]);
    expect(lignes).toEqual([
      { mode: 'Espèces', entrees: 20000, sorties: 3500, attendu: 16500 },
      { mode: 'MTN Mobile Money', entrees: 2500, sorties: 10000, attendu: -7500 },
      { mode: 'Wave', entrees: 5000, sorties: 0, attendu: 5000 },
      { mode: 'Chèque', entrees: 7000, sorties: 0, attendu: 7000 },
      { mode: MODE_NON_PRECISE, entrees: 1000, sorties: 0, attendu: 1000 },
    ]);
  });

  it('keeps the drawer on an empty day, at zero', () => {
    expect(attenduParMode([])).toEqual([{ mode: 'Espèces', entrees: 0, sorties: 0, attendu: 0 }]);
  });
});

describe('the count against what is expected', () => {
  const attendus = attenduParMode([
    op('1', { montant_entree: 30000, montant_sortie: 5000 }),
    op('2', { mode_paiement: 'Wave', montant_entree: 8000 }),
  ]);

  it('gives each écart as counted less expected, and the totals', () => {
    const r = calculerEcarts(attendus, { Espèces: 24000, Wave: 8000 });
    expect(r).toEqual({
      ok: true,
      lignes: [
        { mode: 'Espèces', entrees: 30000, sorties: 5000, attendu: 25000, compte: 24000, ecart: -1000 },
        { mode: 'Wave', entrees: 8000, sorties: 0, attendu: 8000, compte: 8000, ecart: 0 },
      ],
      totaux: { entrees: 38000, sorties: 5000, attendu: 33000, compte: 32000, ecart: -1000 },
    });
  });

  it('takes a count below zero on a day that paid out more than it took in', () => {
    const sorties = attenduParMode([op('1', { montant_entree: 2000, montant_sortie: 12000 })]);
    expect(calculerEcarts(sorties, { Espèces: -10500 })).toMatchObject({
      ok: true,
      lignes: [{ mode: 'Espèces', attendu: -10000, compte: -10500, ecart: -500 }],
    });
  });

  it.each([
    ['nothing typed for the drawer', { Wave: 8000 }, messageCompteManquant('Espèces')],
    ['an empty count', { Espèces: '', Wave: 8000 }, messageCompteManquant('Espèces')],
    ['a count with cents', { Espèces: 100.5, Wave: 8000 }, messageCompteNonEntier('Espèces')],
  ] as const)('refuses %s with a message', (_, comptes, message) => {
    expect(calculerEcarts(attendus, comptes)).toEqual({ ok: false, message });
  });
});

describe('a new close', () => {
  const demande = {
    id: 'c1',
    jour: JOUR,
    maintenant: '2026-11-28T18:00:00.000Z',
    utilisateur: 'patron',
    comptes: { Espèces: 12000 },
  };

  it('keeps each counted operation with its id, version and amounts as they were', () => {
    const r = preparerCloture({
      ...demande,
      operations: [
        op('1', { montant_entree: 15000, version_enregistrement: 3 }),
        op('2', { montant_sortie: 2000, statut: 'Annulée' }),
        op('3', { montant_sortie: 3000, date_operation: '29/11/2026' }),
      ],
    });
    expect(r.ok && r.cloture).toMatchObject({
      jour: JOUR,
      operations: [
        {
          id: '1',
          version: 3,
          numero_piece: 'CAI-1',
          libelle: 'Opération 1',
          mode: 'Espèces',
          entree: 15000,
          sortie: 0,
        },
      ],
      totaux: { attendu: 15000, compte: 12000, ecart: -3000 },
    });
  });

  it('refuses a day that is not a date', () => {
    expect(preparerCloture({ ...demande, jour: '31/11/2026', operations: [] })).toEqual({
      ok: false,
      message: "La date 31/11/2026 n'existe pas dans le calendrier.",
    });
  });
});

describe('changes after a close', () => {
  const operations = [op('1', { montant_entree: 10000 }), op('2', { montant_sortie: 4000 }), op('3')];
  const r = preparerCloture({
    id: 'c1',
    jour: JOUR,
    maintenant: '2026-11-28T18:00:00.000Z',
    utilisateur: 'patron',
    operations,
    comptes: { Espèces: 6000 },
  });
  if (!r.ok) throw new Error(r.message);
  const cloture = r.cloture;

  it.each([
    ['nothing changed', operations, []],
    [
      'an amount edited',
      [op('1', { montant_entree: 9000, version_enregistrement: 2 }), operations[1], operations[2]],
      [{ id: '1', numero_piece: 'CAI-1', nature: 'modifiée' }],
    ],
    [
      'an operation deleted',
      [operations[0], operations[2]],
      [{ id: '2', numero_piece: 'CAI-2', nature: 'supprimée' }],
    ],
    [
      'an operation moved to another day',
      [operations[0], operations[1], op('3', { date_operation: '29/11/2026', version_enregistrement: 2 })],
      [{ id: '3', numero_piece: 'CAI-3', nature: 'modifiée' }],
    ],
    [
      'an operation of that day created after',
      [...operations, op('4', { cree_le: '2026-11-28T19:00:00.000Z' })],
      [{ id: '4', numero_piece: 'CAI-4', nature: 'ajoutée' }],
    ],
    [
      'an older operation moved onto that day',
      [...operations, op('5', { cree_le: '2026-11-20T09:00:00.000Z', version_enregistrement: 2 })],
      [{ id: '5', numero_piece: 'CAI-5', nature: 'modifiée' }],
    ],
    ['a training operation of that day', [...operations, op('6', { est_formation: true })], []],
  ])('%s', (_, actuelles, attendu) => {
    expect(modificationsApresCloture(cloture, actuelles)).toEqual(attendu);
  });

  it('marks the changed operations in the report content, which keeps the amounts closed', () => {
    const actuelles = [op('1', { montant_entree: 1, version_enregistrement: 2 }), operations[2]];
    const contenu = contenuRapportCloture(cloture, modificationsApresCloture(cloture, actuelles));
    expect(contenu).toMatchObject({ titre: 'Rapport de clôture', jour: JOUR, par: 'patron' });
    expect(contenu.operations.map((o) => [o.numero_piece, o.entree, o.sortie, o.marque])).toEqual([
      ['CAI-1', 10000, 0, 'modifiée après clôture'],
      ['CAI-2', 0, 4000, 'modifiée après clôture'],
      ['CAI-3', 0, 0, null],
    ]);
    expect(contenu.marques.map((m) => [m.numero_piece, m.nature, m.texte])).toEqual([
      ['CAI-1', 'modifiée', 'modifiée après clôture'],
      ['CAI-2', 'supprimée', 'modifiée après clôture'],
    ]);
  });
});

describe('the close retained for a day', () => {
  it('is the newest of those saved', () => {
    const c = (id: string, cree_le: string) => ({ id, cree_le }) as ClotureCaisse;
    expect(
      clotureRetenue([
        c('a', '2026-11-28T18:00:00.000Z'),
        c('b', '2026-11-28T19:00:00.000Z'),
        c('c', '2026-11-28T17:00:00.000Z'),
      ])?.id,
    ).toBe('b');
    expect(clotureRetenue([])).toBeUndefined();
  });
});
