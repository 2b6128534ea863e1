import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../definition';
import { doublonsClient } from './doublonsClients';
import { changementsFusion } from './fusionClients';
import { historiqueClient } from './historiqueClient';
import { indexerClients, suggererClients } from './suggestionsClients';
import { telephoneNational } from './texteClient';

const client = (
  id: string,
  nom_complet: string,
  telephone = '',
  code_client = `CLI-${id}`,
): Enregistrement => ({
  id,
  nom_complet,
  telephone,
  code_client,
});

const clients = [
  client('1', 'Élodie Mbemba', '+242 06 612 34 56', 'CLI-2026-0001'),
  client('2', 'Pharmacie du Plateau', '05 530 11 22', 'CLI-2026-0002'),
  client('3', 'Cabinet Mavoungou', '06 777 88 99', 'CLI-2026-0003'),
  client('4', 'Mbemba Services', '04 100 20 30', 'CLI-2026-0004'),
];
const index = indexerClients(clients);
const noms = (e: Enregistrement[]) => e.map((c) => c.nom_complet);

describe('client suggestions', () => {
  it.each([
    ['start of a name, accents and case ignored', 'elo', ['Élodie Mbemba']],
    ['a name start ranks before a word start', 'MBEM', ['Mbemba Services', 'Élodie Mbemba']],
    ['inside a name', 'voung', ['Cabinet Mavoungou']],
    ['phone digits, spaced as the user likes', '612 34', ['Élodie Mbemba']],
    ['phone digits with the country code typed', '+242 06 612', ['Élodie Mbemba']],
    ['client code', 'cli-2026-0003', ['Cabinet Mavoungou']],
    ['nothing typed', '   ', []],
    ['two digits are too few for a phone search', '06', []],
    ['no match', 'zzz', []],
  ])('%s', (_, saisie, attendus) => {
    expect(noms(suggererClients(index, saisie))).toEqual(attendus);
  });

  it('shows at most the given number, alphabetically within a rank', () => {
    const beaucoup = indexerClients(
      Array.from({ length: 20 }, (_, i) => client(String(i), `Client ${String(20 - i).padStart(2, '0')}`)),
    );
    expect(noms(suggererClients(beaucoup, 'client', 3))).toEqual(['Client 01', 'Client 02', 'Client 03']);
  });
});

describe('duplicate clients', () => {
  it.each([
    ['+242 prefix against a national number', '+242 06 612 34 56', '06 612 34 56', true],
    ['00 international prefix', '00242 066123456', '06 612 34 56', true],
    ['different numbers', '06 612 34 57', '06 612 34 56', false],
    ['a short number is never cut', '242 123', '123', false],
  ])('phone: %s', (_, a, b, attendu) => {
    expect(telephoneNational(a, '+242') === telephoneNational(b, '+242')).toBe(attendu);
  });

  it('finds others by name (accents, case, spaces) or phone, never the client itself or empty values', () => {
    const c = (nom_complet: string, telephone: string, id?: string) => ({ id, nom_complet, telephone });
    expect(doublonsClient(c('elodie  MBEMBA', '01'), clients, '+242').map((e) => e.id)).toEqual(['1']);
    expect(doublonsClient(c('Autre', '00242 05 530 11 22'), clients, '+242').map((e) => e.id)).toEqual(['2']);
    expect(doublonsClient(c('Élodie Mbemba', '+242 06 612 34 56', '1'), clients, '+242')).toEqual([]);
    expect(doublonsClient(c('', ''), [client('9', '', '')], '+242')).toEqual([]);
  });
});

const ticket = (id: string, extra: Record<string, unknown>): Enregistrement => ({
  id,
  nom_client: 'Élodie Mbemba',
  montant_total: 10000,
  montant_verse: 4000,
  reste_a_payer: 6000,
  version_enregistrement: 2,
  op_uuid: `op-${id}`,
  ...extra,
});

describe('client history', () => {
  const elodie = clients[0];
  it('takes linked tickets and unlinked ones with the exact name, newest first, each once, with totals', () => {
    const lies = [
      ticket('a', { client_id: '1', date_depot: '03/01/2026' }),
      ticket('b', { client_id: '1', date_depot: '15/11/2026', nom_client: 'Nom changé' }),
    ];
    const parNom = [
      ticket('c', { date_depot: '20/06/2026' }),
      ticket('a', { client_id: '1', date_depot: '03/01/2026' }),
      // Linked to someone else, or a name that is only alike: not this client's.
      ticket('d', { client_id: '4', date_depot: '01/12/2026' }),
      ticket('e', { date_depot: '01/12/2026', nom_client: 'elodie mbemba' }),
    ];
    const h = historiqueClient(elodie, [...lies, ...parNom]);
    expect(h.tickets.map((t) => t.id)).toEqual(['b', 'c', 'a']);
    expect([h.facture, h.recu, h.du, h.derniereVisite]).toEqual([30000, 12000, 18000, '15/11/2026']);
  });

  it('without tickets: zero totals and no last visit; an unreadable date sorts last', () => {
    expect(historiqueClient(elodie, [])).toEqual({
      tickets: [],
      facture: 0,
      recu: 0,
      du: 0,
      derniereVisite: null,
    });
    const h = historiqueClient(elodie, [
      ticket('x', { client_id: '1', date_depot: 'hier' }),
      ticket('y', { client_id: '1', date_depot: '02/02/2025' }),
    ]);
    expect([h.tickets.map((t) => t.id), h.derniereVisite]).toEqual([['y', 'x'], '02/02/2025']);
  });
});

describe('merging two clients', () => {
  it('keeps one, moves every ticket of the other with its version, then deletes the other', () => {
    const garde = { ...clients[3], version_enregistrement: 4, op_uuid: 'g' };
    const retire = clients[0];
    const changements = changementsFusion(garde, retire, [
      ticket('a', { client_id: '1' }),
      ticket('c', {}),
      ticket('a', { client_id: '1' }),
      ticket('d', { client_id: '3' }),
    ]);
    expect(changements.map((c) => [c.type, c.table, c.type === 'delete' ? c.id : c.record.id])).toEqual([
      ['upsert', 'clients_parcs', '4'],
      ['upsert', 'interventions_it', 'a'],
      ['upsert', 'interventions_it', 'c'],
      ['delete', 'clients_parcs', '1'],
    ]);
    const [gardeEcrit, deplace] = changements;
    expect(gardeEcrit).toMatchObject({ versionBase: 4 });
    expect(deplace).toMatchObject({
      versionBase: 2,
      record: { client_id: '4', nom_client: 'Mbemba Services', montant_total: 10000 },
    });
    // A replayed op_uuid would make the store skip the write: the save sets a new envelope.
    expect(deplace.type === 'upsert' && 'op_uuid' in deplace.record).toBe(false);
  });
});
