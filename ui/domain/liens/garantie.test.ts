import { describe, expect, it } from 'vitest';
import {
  DUREE_GARANTIE_PAR_DEFAUT,
  dureeGarantie,
  finGarantie,
  lireDureeGarantie,
  sousGarantie,
  valeursRetourGarantie,
} from './garantie';

describe('guarantee end date', () => {
  it.each([
    ['15/03/2026', 90, '13/06/2026'],
    ['15/12/2026', 30, '14/01/2027'],
    ['30/01/2024', 30, '29/02/2024'],
    ['30/01/2026', 30, '01/03/2026'],
    ['29/02/2024', 365, '28/02/2025'],
    ['20/03/2026', 14, '03/04/2026'], // across the spring clock change in the northern hemisphere
    ['10/05/2026', 0, '10/05/2026'],
  ])('%s + %i days → %s', (depart, jours, fin) => {
    expect(finGarantie(depart, jours)).toBe(fin);
  });

  it.each([[''], ['31/02/2026'], ['2026-03-15'], [undefined], [42]])('none for %j', (date) => {
    expect(finGarantie(date, 90)).toBeNull();
  });

  it('runs up to and including its last day', () => {
    expect(sousGarantie('13/06/2026', '13/06/2026')).toBe(true);
    expect(sousGarantie('13/06/2026', '01/01/2026')).toBe(true);
    expect(sousGarantie('13/06/2026', '14/06/2026')).toBe(false);
    expect(sousGarantie('13/06/2026', '01/01/2027')).toBe(false);
  });
});

describe('guarantee length setting', () => {
  it.each([
    [30, 30],
    ['45', 45],
    [' 0 ', 0],
    [3650, 3650],
    [3651, null],
    [-1, null],
    [12.5, null],
    ['', null],
    ['trois mois', null],
    [undefined, null],
  ])('%j reads as %j', (saisie, attendu) => {
    expect(lireDureeGarantie(saisie)).toBe(attendu);
  });

  it('falls back to the default when the profile sets none that is valid', () => {
    expect(dureeGarantie({})).toBe(DUREE_GARANTIE_PAR_DEFAUT);
    expect(dureeGarantie({ dureeGarantieJours: 'abc' })).toBe(DUREE_GARANTIE_PAR_DEFAUT);
    expect(dureeGarantie({ dureeGarantieJours: 180 })).toBe(180);
  });
});

describe('a return under guarantee starts from the first ticket', () => {
  it('copies client, device and serial, charges nothing and points back', () => {
    const premier = {
      id: 't1',
      numero_ticket: 'INT-2026-0001',
      nom_client: 'Awa Diallo',
      client_id: 'c9',
      materiel_modele: 'HP ProBook 450',
      numero_serie: ' 5cd1234 ',
      prix_unitaire: 25000,
      montant_verse: 25000,
      observations: 'Écran changé',
    };
    expect(valeursRetourGarantie(premier)).toEqual({
      nom_client: 'Awa Diallo',
      client_id: 'c9',
      materiel_modele: 'HP ProBook 450',
      numero_serie: '5CD1234',
      prix_unitaire: 0,
      ticket_origine: 't1',
    });
  });

  it('leaves the client id out when the first ticket names its client in free text', () => {
    expect(
      valeursRetourGarantie({ id: 't2', nom_client: 'Boutique', materiel_modele: 'Imprimante' }),
    ).toEqual({
      nom_client: 'Boutique',
      materiel_modele: 'Imprimante',
      numero_serie: '',
      prix_unitaire: 0,
      ticket_origine: 't2',
    });
  });
});
