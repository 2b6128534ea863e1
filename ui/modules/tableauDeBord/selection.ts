// Which records of each table the home screen holds: the tickets in an open status or still
// owing, the articles at or under their threshold, the cash operations of the day on show. The
// same list filters select them when a table is read and decide, for a record a change names,
// whether it stays, joins or leaves — so a ticket paid off or handed back leaves the figures.
import type { Enregistrement } from '../../domain/definition';
import { STATUTS_ATTENTE } from '../../domain/tableauDeBord/attente';
import { correspondFiltre, type FiltreListe } from '../../domain/tableauDeBord/filtres';
import type { AccesDonnees } from '../../donnees/acces';

export const TABLE_TICKETS = 'interventions_it';
export const TABLE_ARTICLES = 'stocks_materiel';
export const TABLE_CAISSE = 'caisse_it';

const FILTRES_TICKETS: readonly FiltreListe[] = [
  ...STATUTS_ATTENTE.map((statut): FiltreListe => ({ type: 'statut', statut })),
  { type: 'soldeDu' },
];
const FILTRES_ARTICLES: readonly FiltreListe[] = [{ type: 'stockBas' }];

/** The filters whose records the home screen holds for `table` on `jour`. */
export function filtresTable(table: string, jour: string): readonly FiltreListe[] {
  if (table === TABLE_TICKETS) return FILTRES_TICKETS;
  if (table === TABLE_ARTICLES) return FILTRES_ARTICLES;
  return [{ type: 'jour', date: jour }];
}

export function retenu(filtres: readonly FiltreListe[], e: Enregistrement): boolean {
  return filtres.some((f) => correspondFiltre(f, e));
}

/**
 * The records of `table` some filter selects, each once: by the filters where the access can (its
 * indexes), else the table read whole and filtered.
 */
export async function lireSelection(
  acces: AccesDonnees,
  table: string,
  filtres: readonly FiltreListe[],
): Promise<Enregistrement[]> {
  if (acces.lireFiltres) return acces.lireFiltres(table, filtres);
  return (await acces.lire(table)).filter((e) => retenu(filtres, e));
}
