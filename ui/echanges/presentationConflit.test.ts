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
  it('lists the local fields in order, then the other side’s, without bookkeeping, with labels and differences', () => {
    expect(lignesConflit(conflit).map((l) => [l.cle, l.libelle, l.local, l.distant, l.differente])).toEqual([
      ['nom_client', 'Client / TPE', 'Ngoma', 'Ngoma', false],
      ['montant_total', expect.any(String), '5000', '7000', true],
      ['inconnu', 'inconnu', 'true', '—', true],
      ['remarque', 'remarque', '—', 'urgent', true],
    ]);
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
