// A client's tickets, newest first, with what was invoiced, received and is still due, and the
// day of the last visit. A ticket belongs to the client by its link, or, when it has none, by
// carrying exactly the client's name (tickets typed before clients could be picked).
import type { Enregistrement } from '../definition';
import { validerDate } from '../dates';

export interface HistoriqueClient {
  readonly tickets: readonly Enregistrement[];
  readonly facture: number;
  readonly recu: number;
  readonly du: number;
  /** JJ/MM/AAAA, or null without any ticket. */
  readonly derniereVisite: string | null;
}

const montant = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : Number(v) || 0);

/** A sortable key of a JJ/MM/AAAA date; an unreadable date sorts as the oldest. */
function cleDate(e: Enregistrement): string {
  const d = validerDate(String(e.date_depot ?? ''));
  return d.valide ? (d.iso ?? '') : '';
}

/** True when the ticket is the client's: by link, or unlinked with the client's exact name. */
export function ticketDuClient(ticket: Enregistrement, client: Enregistrement): boolean {
  const lien = ticket.client_id;
  if (lien !== undefined && lien !== null && lien !== '') return String(lien) === String(client.id);
  const nom = String(client.nom_complet ?? '').trim();
  return nom !== '' && String(ticket.nom_client ?? '').trim() === nom;
}

/**
 * The history from the tickets read by link and by name (either list may hold tickets of other
 * clients or the same ticket twice: they are sorted out here).
 */
export function historiqueClient(client: Enregistrement, lus: readonly Enregistrement[]): HistoriqueClient {
  const vus = new Set<string>();
  const tickets: Array<{ e: Enregistrement; cle: string }> = [];
  for (const e of lus) {
    const id = String(e.id);
    if (vus.has(id) || !ticketDuClient(e, client)) continue;
    vus.add(id);
    tickets.push({ e, cle: cleDate(e) });
  }
  tickets.sort(
    (a, b) =>
      b.cle.localeCompare(a.cle) || String(b.e.cree_le ?? '').localeCompare(String(a.e.cree_le ?? '')),
  );
  let facture = 0;
  let recu = 0;
  let du = 0;
  for (const { e } of tickets) {
    facture += montant(e.montant_total);
    recu += montant(e.montant_verse);
    du += montant(e.reste_a_payer);
  }
  const premier = tickets.find((t) => t.cle !== '');
  return {
    tickets: tickets.map((t) => t.e),
    facture,
    recu,
    du,
    derniereVisite: premier ? String(premier.e.date_depot).trim() : null,
  };
}
