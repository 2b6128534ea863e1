// What waits at the workshop: the tickets in each open status, oldest drop-off first, and what
// is owed: the tickets with a balance, their total and the oldest of them.
import { lireNombre, type Enregistrement } from '../definition';
import { aSoldeDu } from './filtres';
import { joursDepuis, numeroJour } from './jours';

export const STATUT_DIAGNOSTIC = 'Diagnostic en cours';
export const STATUT_ATELIER = 'En atelier / Attente pièce';
export const STATUT_PRET = 'Prêt à récupérer / Solde dû';

/** The open statuses, in the order a ticket goes through them. */
export const STATUTS_ATTENTE: readonly string[] = [STATUT_DIAGNOSTIC, STATUT_ATELIER, STATUT_PRET];

/** How many of the oldest records a block names one by one. */
export const NOMBRE_PLUS_ANCIENS = 3;

export interface TicketEnAttente {
  readonly ticket: Enregistrement;
  /** Days since the drop-off; null when its date cannot be read. */
  readonly jours: number | null;
}

export interface GroupeAttente {
  readonly statut: string;
  readonly nombre: number;
  /** The oldest first, at most `NOMBRE_PLUS_ANCIENS`. */
  readonly plusAnciens: readonly TicketEnAttente[];
}

function cleAnciennete(t: Enregistrement): number {
  // An unreadable date sorts after every readable one: nothing says it is old.
  return numeroJour(t.date_depot) ?? Number.POSITIVE_INFINITY;
}

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

/** Oldest drop-off first; the same day by ticket number, so the order never depends on reading. */
function comparerAnciennete(a: Enregistrement, b: Enregistrement): number {
  const d = cleAnciennete(a) - cleAnciennete(b);
  if (d !== 0 && !Number.isNaN(d)) return d;
  const na = texte(a.numero_ticket);
  const nb = texte(b.numero_ticket);
  return na < nb ? -1 : na > nb ? 1 : 0;
}

/** The `n` oldest of `tickets`, without sorting them all. */
function plusAnciens(tickets: readonly Enregistrement[], n: number): Enregistrement[] {
  const retenus: Enregistrement[] = [];
  for (const t of tickets) {
    if (retenus.length === n && comparerAnciennete(t, retenus[n - 1]) >= 0) continue;
    retenus.push(t);
    retenus.sort(comparerAnciennete);
    if (retenus.length > n) retenus.pop();
  }
  return retenus;
}

function enAttente(tickets: readonly Enregistrement[], maintenant: Date): TicketEnAttente[] {
  return plusAnciens(tickets, NOMBRE_PLUS_ANCIENS).map((ticket) => ({
    ticket,
    jours: joursDepuis(ticket.date_depot, maintenant),
  }));
}

/** One group per open status, in their order, empty ones included. */
export function calculerAttente(tickets: Iterable<Enregistrement>, maintenant: Date): GroupeAttente[] {
  const parStatut = new Map<string, Enregistrement[]>(STATUTS_ATTENTE.map((s) => [s, []]));
  for (const t of tickets) parStatut.get(texte(t.statut))?.push(t);
  return STATUTS_ATTENTE.map((statut) => {
    const liste = parStatut.get(statut) ?? [];
    return { statut, nombre: liste.length, plusAnciens: enAttente(liste, maintenant) };
  });
}

export interface Creances {
  readonly nombre: number;
  readonly total: number;
  /** The oldest first, at most `NOMBRE_PLUS_ANCIENS`. */
  readonly plusAnciens: readonly TicketEnAttente[];
}

/** The tickets with a balance above zero, whatever their status. */
export function calculerCreances(tickets: Iterable<Enregistrement>, maintenant: Date): Creances {
  const dus: Enregistrement[] = [];
  let total = 0;
  for (const t of tickets) {
    if (!aSoldeDu(t)) continue;
    dus.push(t);
    total += lireNombre(t.reste_a_payer);
  }
  return { nombre: dus.length, total, plusAnciens: enAttente(dus, maintenant) };
}
