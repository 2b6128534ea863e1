// Receiving money on a ticket and taking a booked payment back, through the device's access. The
// ticket is read again just before, so that the balance checked is the one stored now; the ticket
// and the cash book then change in one group checked against the ticket's version, so that a
// payment received meanwhile elsewhere refuses this one whole.
import type { DefinitionModule, Enregistrement } from '../../../domain/definition';
import { lireNombre } from '../../../domain/definition';
import { TABLE_TICKETS } from '../../../domain/liens/pieces';
import {
  CLE_TICKET,
  TABLE_CAISSE,
  deduirePaiement,
  preparerEncaissement,
  soldeTicket,
  verifierEncaissement,
  type SaisieEncaissement,
} from '../../../domain/liens/paiements';
import type { ChangementGroupe } from '../../../domain/groupe';
import { formaterMontant } from '../../../domain/monnaie';
import type { AccesDonnees } from '../../../donnees/acces';
import { genererCode } from '../../formulaire/valeursInitiales';
import { lireUn, type ResultatAction } from '../lecture';

export const MESSAGE_TICKET_ABSENT = "Ce ticket n'existe plus : rien n'a été encaissé.";
export const MESSAGE_ENCAISSEMENT_CONFLIT =
  "Ce ticket vient d'être modifié sur un autre poste : rien n'a été encaissé. Vérifiez le solde et recommencez.";

/**
 * `ticket` is the ticket as the screen shows it, with the version it was read at: the group is
 * checked against that version, so a payment received meanwhile elsewhere refuses this one; the
 * refusal then says what the stored balance now allows.
 */
export async function encaisser(
  acces: AccesDonnees,
  defTickets: DefinitionModule,
  ticket: Enregistrement,
  saisie: SaisieEncaissement,
  devise: string,
  maintenant: () => Date = () => new Date(),
): Promise<ResultatAction> {
  const prepare = preparerEncaissement(defTickets, ticket, saisie, genererCode('CAI', maintenant()), devise);
  if (!prepare.ok) return prepare;
  const r = await acces.enregistrerGroupe(prepare.changements);
  if (r.ok)
    return {
      ok: true,
      message:
        r.message ?? `${formaterMontant(saisie.montant, devise)} encaissés, inscrits au journal de caisse.`,
    };
  if (!r.conflit) return { ok: false, message: r.message };
  const actuel = await lireUn(acces, TABLE_TICKETS, String(ticket.id));
  if (!actuel) return { ok: false, message: MESSAGE_TICKET_ABSENT, conflit: true };
  const motif = verifierEncaissement(soldeTicket(defTickets, actuel), saisie, devise);
  return { ok: false, message: motif ?? MESSAGE_ENCAISSEMENT_CONFLIT, conflit: true };
}

/**
 * Deletes cash-book entries; with `deduire`, the amounts of those received on a ticket come off
 * their tickets in the same group. A ticket deleted since has nothing to lower.
 */
export async function supprimerOperationsCaisse(
  acces: AccesDonnees,
  defTickets: DefinitionModule,
  operations: readonly Enregistrement[],
  deduire: boolean,
) {
  const ids = operations.map((o) => String(o.id));
  if (!deduire) return acces.supprimer(TABLE_CAISSE, ids);
  // Several entries of one ticket come off it together, as one change of that ticket.
  const parTicket = new Map<string, number>();
  for (const o of operations) {
    const t = String(o[CLE_TICKET] ?? '');
    if (t) parTicket.set(t, (parTicket.get(t) ?? 0) + lireNombre(o.montant_entree));
  }
  const changements: ChangementGroupe[] = [];
  for (const [ticketId, montant] of parTicket) {
    const ticket = await lireUn(acces, TABLE_TICKETS, ticketId);
    if (!ticket) continue;
    changements.push(deduirePaiement(defTickets, ticket, montant));
  }
  const r = await acces.enregistrerGroupe([
    ...ids.map((id) => ({ type: 'delete' as const, table: TABLE_CAISSE, id })),
    ...changements,
  ]);
  return r.ok ? ({ ok: true } as const) : ({ ok: false, message: r.message } as const);
}
