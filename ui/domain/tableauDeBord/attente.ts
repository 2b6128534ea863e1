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

/** Day numbers of the drop-off dates seen, since a workshop's dates repeat many times over. */
const joursConnus = new Map<string, number>();
const JOURS_CONNUS_MAX = 20_000;

function cleAnciennete(t: Enregistrement): number {
  const date = typeof t.date_depot === 'string' ? t.date_depot : '';
  let cle = joursConnus.get(date);
  if (cle === undefined) {
    // An unreadable date sorts after every readable one: nothing says it is old.
    cle = numeroJour(date) ?? Number.POSITIVE_INFINITY;
    if (joursConnus.size >= JOURS_CONNUS_MAX) joursConnus.clear();
    joursConnus.set(date, cle);
  }
  return cle;
}

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

interface Candidat {
  readonly ticket: Enregistrement;
  readonly cle: number;
}

/** Oldest drop-off first; the same day by ticket number, so the order never depends on reading. */
function avant(a: Candidat, b: Candidat): boolean {
  if (a.cle !== b.cle) return a.cle < b.cle;
  return texte(a.ticket.numero_ticket) < texte(b.ticket.numero_ticket);
}

/** The `n` oldest of `tickets`, in one pass and without sorting them all. */
function plusAnciens(tickets: readonly Enregistrement[], n: number): Enregistrement[] {
  const retenus: Candidat[] = [];
  for (const ticket of tickets) {
    const c = { ticket, cle: cleAnciennete(ticket) };
    if (retenus.length === n && !avant(c, retenus[n - 1])) continue;
    let i = Math.min(retenus.length, n - 1);
    if (retenus.length < n) retenus.push(c);
    for (; i > 0 && avant(c, retenus[i - 1]); i -= 1) retenus[i] = retenus[i - 1];
    retenus[i] = c;
  }
  return retenus.map((c) => c.ticket);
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
  for (const t of tickets) if (typeof t.statut === 'string') parStatut.get(t.statut)?.push(t);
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
