// A ticket's payments: receiving money on a ticket raises what the ticket has received and books
// the same amount in the cash book, both in one action; taking a booked payment back lowers the
// ticket again. The ticket's computed fields (total, balance) are worked out as the form does.
import { validerDate } from '../dates';
import { appliquerCalculs, lireNombre, type DefinitionModule, type Enregistrement } from '../definition';
import type { ChangementGroupe } from '../groupe';
import { MODULES } from '../definitions';
import { formaterMontant } from '../monnaie';
import { modification } from './modification';
import { TABLE_TICKETS, type ResultatPreparation } from './pieces';

export const TABLE_CAISSE = 'caisse_it';
export const CLE_TICKET = 'ticket_id';
export const TYPE_ENCAISSEMENT = 'Encaissement dépannage & réseau';
export const STATUT_VALIDE = 'Validé';

/** The tickets' module, whose computed fields a payment works out again. */
export const DEF_TICKETS: DefinitionModule = MODULES.find((m) => m.table === TABLE_TICKETS)!;

export interface SaisieEncaissement {
  readonly montant: number;
  readonly mode: string;
  /** JJ/MM/AAAA. */
  readonly date: string;
}

/** What is still due on the ticket, from its own values as the form computes it. */
export function soldeTicket(defTickets: DefinitionModule, ticket: Enregistrement): number {
  return lireNombre(appliquerCalculs(defTickets, ticket).reste_a_payer);
}

export function libelleEncaissement(ticket: Enregistrement): string {
  return `Ticket ${String(ticket.numero_ticket ?? '').trim()}`;
}

/** The first thing wrong with the entry, in the words shown under the dialog; null when none. */
export function verifierEncaissement(
  solde: number,
  saisie: SaisieEncaissement,
  devise: string,
): string | null {
  if (!Number.isFinite(saisie.montant) || saisie.montant <= 0)
    return 'Le montant encaissé doit être supérieur à 0.';
  if (saisie.montant > solde)
    return `Le montant dépasse le solde à payer (${formaterMontant(solde, devise)}) : rien n'a été encaissé.`;
  if (saisie.mode.trim() === '') return 'Choisissez le mode de paiement.';
  const date = validerDate(saisie.date);
  if (!date.valide) return date.message;
  return null;
}

/**
 * The two changes of a payment: the ticket with its received amount raised and its balance worked
 * out again, and a new cash-book entry naming the ticket. `numeroPiece` is the entry's number.
 */
export function preparerEncaissement(
  defTickets: DefinitionModule,
  ticket: Enregistrement,
  saisie: SaisieEncaissement,
  numeroPiece: string,
  devise: string,
): ResultatPreparation {
  const erreur = verifierEncaissement(soldeTicket(defTickets, ticket), saisie, devise);
  if (erreur) return { ok: false, message: erreur };
  const recu = appliquerCalculs(defTickets, {
    ...ticket,
    montant_verse: lireNombre(ticket.montant_verse) + saisie.montant,
  });
  const operation: ChangementGroupe = {
    type: 'upsert',
    table: TABLE_CAISSE,
    record: {
      numero_piece: numeroPiece,
      date_operation: saisie.date.trim(),
      type_operation: TYPE_ENCAISSEMENT,
      libelle_operation: libelleEncaissement(ticket),
      mode_paiement: saisie.mode,
      montant_entree: saisie.montant,
      montant_sortie: 0,
      statut: STATUT_VALIDE,
      observations: '',
      est_exemple: false,
      [CLE_TICKET]: String(ticket.id),
    },
  };
  return { ok: true, changements: [modification(TABLE_TICKETS, ticket, recu), operation] };
}

/** The ticket with `montant` taken off what it received (never below nothing) and its balance again. */
export function deduirePaiement(
  defTickets: DefinitionModule,
  ticket: Enregistrement,
  montant: number,
): ChangementGroupe {
  const verse = Math.max(0, lireNombre(ticket.montant_verse) - montant);
  return modification(
    TABLE_TICKETS,
    ticket,
    appliquerCalculs(defTickets, { ...ticket, montant_verse: verse }),
  );
}

/** A ticket's payments, oldest first by date then by number. */
export function trierPaiements(operations: readonly Enregistrement[]): Enregistrement[] {
  const cle = (e: Enregistrement) => {
    const d = String(e.date_operation ?? '');
    const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(d);
    return `${m ? `${m[3]}${m[2]}${m[1]}` : d} ${String(e.numero_piece ?? '')}`;
  };
  return [...operations].sort((a, b) => cle(a).localeCompare(cle(b)));
}
