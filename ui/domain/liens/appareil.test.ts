import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../definition';
import { MODULES } from '../definitions';
import { presentationChamp } from '../presentation';
import {
  autresTicketsAppareil,
  avecSerieNormalisee,
  definitionAvecSerie,
  normaliserSerie,
  origineDuTicket,
  retoursDuTicket,
} from './appareil';

describe('serial number as kept and matched', () => {
  it.each([
    ['  5cd1234xyz ', '5CD1234XYZ'],
    ['sn  12\t34', 'SN 12 34'],
    ['', ''],
    ['   ', ''],
    [12345, '12345'],
    [null, ''],
    [undefined, ''],
    [{ a: 1 }, ''],
  ])('%j → %j', (saisie, attendu) => {
    expect(normaliserSerie(saisie)).toBe(attendu);
  });
});

const ticket = (
  id: string,
  serie: unknown,
  date_depot: string,
  cree_le = '',
  extra = {},
): Enregistrement => ({
  id,
  numero_serie: serie,
  date_depot,
  cree_le,
  ...extra,
});

describe("a device's other tickets", () => {
  const courant = ticket('a', '5CD1234', '10/03/2026');
  it('leaves the ticket itself out, keeps only the same serial, newest first by date then creation', () => {
    const lus = [
      courant,
      ticket('b', '5CD1234', '02/01/2026'),
      ticket('c', ' 5cd1234 ', '15/11/2025'),
      ticket('d', '5CD1234', '20/02/2026', '2026-02-20T08:00:00Z'),
      ticket('e', '5CD1234', '20/02/2026', '2026-02-20T17:00:00Z'),
      ticket('f', 'AUTRE', '01/04/2026'),
      ticket('g', '5CD1234', 'pas une date'),
    ];
    expect(autresTicketsAppareil(courant, lus).map((e) => e.id)).toEqual(['e', 'd', 'b', 'c', 'g']);
  });

  it('has none for a ticket without serial, whatever was read', () => {
    expect(autresTicketsAppareil(ticket('a', '  ', '10/03/2026'), [ticket('b', '', '01/01/2026')])).toEqual(
      [],
    );
  });
});

describe('guarantee returns of a ticket', () => {
  it('keeps the tickets pointing to it, newest first, and tells a return its origin', () => {
    const premier = ticket('p', 'X', '01/01/2026');
    const lus = [
      ticket('r1', 'X', '05/02/2026', '', { ticket_origine: 'p' }),
      ticket('r2', 'X', '09/03/2026', '', { ticket_origine: 'p' }),
      ticket('z', 'X', '10/03/2026', '', { ticket_origine: 'autre' }),
      premier,
    ];
    expect(retoursDuTicket(premier, lus).map((e) => e.id)).toEqual(['r2', 'r1']);
    expect(origineDuTicket(lus[0])).toBe('p');
    expect(origineDuTicket(premier)).toBe('');
  });
});

describe('the serial number in the ticket form', () => {
  const tickets = MODULES.find((m) => m.table === 'interventions_it')!;

  it('comes right after the device, in the form only: list, CSV and documents keep their columns', () => {
    const def = definitionAvecSerie(tickets);
    const cles = def.champs.map((c) => c.cle);
    expect(cles[cles.indexOf('materiel_modele') + 1]).toBe('numero_serie');
    expect(def.champs).toHaveLength(tickets.champs.length + 1);
    expect(def.colonnes).toBe(tickets.colonnes);
    expect(tickets.champs.some((c) => c.cle === 'numero_serie')).toBe(false);
    expect(definitionAvecSerie(def)).toBe(def);
  });

  it('gives the notes a label that does not name the serial, in the form only', () => {
    const notes = (d: typeof tickets) => d.champs.find((c) => c.cle === 'observations')!;
    expect(presentationChamp(notes(definitionAvecSerie(tickets)), 'FCFA').label).toBe('Panne & observations');
    expect(notes(tickets).libelle).toBe('N° série, panne constatée, pièces posées & garantie');
  });

  it('leaves the other modules as they are', () => {
    for (const m of MODULES.filter((x) => x.table !== 'interventions_it'))
      expect(definitionAvecSerie(m)).toBe(m);
  });

  it('is saved in its matching form, and a record without it is left alone', () => {
    expect(avecSerieNormalisee({ nom_client: 'A', numero_serie: ' sn-01 ' })).toEqual({
      nom_client: 'A',
      numero_serie: 'SN-01',
    });
    const sans = { nom_client: 'A' };
    expect(avecSerieNormalisee(sans)).toBe(sans);
  });
});
