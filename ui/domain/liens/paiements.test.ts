import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../definition';
import { MODULES } from '../definitions';
import {
  deduirePaiement,
  preparerEncaissement,
  soldeTicket,
  trierPaiements,
  type SaisieEncaissement,
} from './paiements';

const TICKETS = MODULES[0];
const ticket: Enregistrement = {
  id: 'T-1',
  numero_ticket: 'INT-2026-0042',
  quantite: 2,
  prix_unitaire: 15000,
  montant_total: 30000,
  montant_verse: 10000,
  reste_a_payer: 20000,
  mode_paiement: 'Espèces',
  version_enregistrement: 3,
  op_uuid: 'o-1',
};
const saisie = (s: Partial<SaisieEncaissement> = {}): SaisieEncaissement => ({
  montant: 20000,
  mode: 'Orange Money',
  date: '14/12/2026',
  ...s,
});

describe('receiving a payment on a ticket', () => {
  it('raises the ticket, recomputes its balance and books the cash entry naming it', () => {
    const r = preparerEncaissement(TICKETS, ticket, saisie({ montant: 5000 }), 'CAI-2026-0001', 'FCFA');
    if (!r.ok) throw new Error(r.message);
    const [t, c] = r.changements;
    expect(t).toMatchObject({
      type: 'upsert',
      table: 'interventions_it',
      versionBase: 3,
      record: { id: 'T-1', montant_verse: 15000, reste_a_payer: 15000, montant_total: 30000 },
    });
    expect(c).toEqual({
      type: 'upsert',
      table: 'caisse_it',
      record: {
        numero_piece: 'CAI-2026-0001',
        date_operation: '14/12/2026',
        type_operation: 'Encaissement dépannage & réseau',
        libelle_operation: 'Ticket INT-2026-0042',
        mode_paiement: 'Orange Money',
        montant_entree: 5000,
        montant_sortie: 0,
        statut: 'Validé',
        observations: '',
        est_exemple: false,
        ticket_id: 'T-1',
      },
    });
  });

  it('works the balance out from the ticket values, not from a stale stored balance', () => {
    expect(soldeTicket(TICKETS, { ...ticket, reste_a_payer: 999 })).toBe(20000);
    const r = preparerEncaissement(TICKETS, { ...ticket, reste_a_payer: 0 }, saisie(), 'CAI-1', 'FCFA');
    expect(r.ok && r.changements[0].type === 'upsert' && r.changements[0].record.reste_a_payer).toBe(0);
  });

  it.each<[string, Partial<SaisieEncaissement>, string]>([
    [
      'more than the balance',
      { montant: 20001 },
      "Le montant dépasse le solde à payer (20 000 FCFA) : rien n'a été encaissé.",
    ],
    ['nothing', { montant: 0 }, 'Le montant encaissé doit être supérieur à 0.'],
    ['a negative amount', { montant: -5 }, 'Le montant encaissé doit être supérieur à 0.'],
    ['no mode', { mode: ' ' }, 'Choisissez le mode de paiement.'],
    ['a malformed date', { date: '2026-12-14' }, 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).'],
    [
      'a date not in the calendar',
      { date: '31/02/2026' },
      "La date 31/02/2026 n'existe pas dans le calendrier.",
    ],
  ])('refuses %s', (_, s, message) => {
    expect(preparerEncaissement(TICKETS, ticket, saisie(s), 'CAI-1', 'FCFA')).toEqual({ ok: false, message });
  });
});

describe('taking a payment back', () => {
  it('lowers the ticket and its balance, never below nothing received', () => {
    expect(deduirePaiement(TICKETS, ticket, 4000)).toMatchObject({
      table: 'interventions_it',
      versionBase: 3,
      record: { montant_verse: 6000, reste_a_payer: 24000 },
    });
    expect(deduirePaiement(TICKETS, ticket, 90000)).toMatchObject({
      record: { montant_verse: 0, reste_a_payer: 30000 },
    });
  });

  it('lists payments by date, then number', () => {
    const ops = [
      { id: 'b', date_operation: '02/01/2027', numero_piece: 'CAI-2' },
      { id: 'c', date_operation: '30/12/2026', numero_piece: 'CAI-3' },
      { id: 'a', date_operation: '30/12/2026', numero_piece: 'CAI-1' },
    ];
    expect(trierPaiements(ops).map((o) => o.id)).toEqual(['a', 'c', 'b']);
  });
});
