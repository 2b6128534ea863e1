import { describe, expect, it } from 'vitest';
import type { Conflit } from '../store/conflits';
import {
  badgeConflit,
  lignesConflit,
  nomModuleConflit,
  titreConflit,
  versionAffichee,
} from './presentationConflit';

const conflit: Conflit = {
  table: 'interventions_it',
  id: '0123456789abcdef',
  source: 'paquet',
  local: {
    id: 'x',
    op_uuid: 'a',
    nom_client: 'Ngoma',
    version_enregistrement: 4,
    montant_total: 5000,
    inconnu: true,
  },
  distant: {
    id: 'x',
    op_uuid: 'b',
    nom_client: 'Ngoma',
    version_enregistrement: 4,
    montant_total: 7000,
    remarque: 'urgent',
    cree_le: 'z',
  },
};

describe('conflict dialog contents', () => {
  it('lists the fields in the module’s order, then the others, without bookkeeping, amounts as money', () => {
    expect(
      lignesConflit(conflit, 'FCFA').map((l) => [l.cle, l.libelle, l.local, l.distant, l.differente]),
    ).toEqual([
      ['nom_client', 'Client / TPE', 'Ngoma', 'Ngoma', false],
      ['montant_total', expect.any(String), '5 000 FCFA', '7 000 FCFA', true],
      ['inconnu', 'inconnu', 'true', '—', true],
      ['remarque', 'remarque', '—', 'urgent', true],
    ]);
  });

  it('puts a CSV-imported record’s fields in the module’s order and reads its amounts stored as text', () => {
    // An import stores the file's columns in the file's order, amounts as typed.
    const importe: Conflit = {
      table: 'interventions_it',
      id: 'csv',
      source: 'paquet',
      local: {
        observations: 'Écran fissuré',
        prix_unitaire: '9000',
        statut: 'Livré',
        nom_client: 'Ngoma',
        numero_ticket: 'TK-9',
        montant_verse: '',
      },
      distant: {
        numero_ticket: 'TK-9',
        nom_client: 'Ngoma',
        prix_unitaire: 12500,
        montant_verse: 'à voir',
        statut: 'Livré',
        observations: 'Écran fissuré',
      },
    };
    const lignes = lignesConflit(importe, 'CDF');
    expect(lignes.map((l) => l.cle)).toEqual([
      'numero_ticket',
      'nom_client',
      'prix_unitaire',
      'montant_verse',
      'statut',
      'observations',
    ]);
    const parCle = Object.fromEntries(lignes.map((l) => [l.cle, [l.local, l.distant]]));
    expect(parCle.prix_unitaire).toEqual(['9 000 CDF', '12 500 CDF']);
    // An empty or unreadable amount is shown as it is, never as a made-up 0.
    expect(parCle.montant_verse).toEqual(['', 'à voir']);
    expect(parCle.numero_ticket).toEqual(['TK-9', 'TK-9']);
  });

  it.each([
    [1, 'Conflit de synchronisation (1 restant)'],
    [3, 'Conflit de synchronisation (3 restants)'],
  ])('titles %i remaining', (n, titre) => expect(titreConflit(n)).toBe(titre));

  it('names the module, the badge by source, and shows a missing version as 1', () => {
    expect(nomModuleConflit(conflit)).toBe(
      'Tickets de dépannage PC, interventions réseau, ventes et règlements',
    );
    expect(nomModuleConflit({ ...conflit, table: 'autre' })).toBe('autre');
    expect(badgeConflit(conflit)).toBe('Conflit paquet local (.json)');
    expect(badgeConflit({ ...conflit, source: 'wifi' })).toBe('Conflit Wi-Fi (HTTP 409)');
    expect(versionAffichee({})).toBe(1);
  });
});
