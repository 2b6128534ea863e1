// The records a home-screen filter selects (open tickets of a status, tickets still owing, a
// day's cash operations, articles running low), read through the table's indexes where one
// narrows the read. An index only narrows: every record it yields is checked again with the
// filter's own rule, and every record the rule accepts lies in the ranges read, so the result is
// exactly what reading the whole table and filtering it gives — with far fewer records read.
import type { Enregistrement } from '../domain/definition';
import { correspondFiltre, type FiltreListe } from '../domain/tableauDeBord/filtres';
import type { Collection, Table } from 'dexie';
import { tableParNom, type BaseTekvor } from './db';

/** The index ranges holding every record the filter may accept; null when the table must be read whole. */
function plages(t: Table<Enregistrement, string>, filtre: FiltreListe): Collection<Enregistrement>[] | null {
  const indexe = (cle: string) => t.schema.idxByName[cle] !== undefined;
  switch (filtre.type) {
    case 'statut':
      return indexe('statut') ? [t.where('statut').equals(filtre.statut)] : null;
    case 'jour':
      return indexe('date_operation') ? [t.where('date_operation').equals(filtre.date)] : null;
    case 'soldeDu':
      // A balance above zero is a number above zero or a text that reads as one. Texts sort
      // after every number in an index: the numbers' range stops at Infinity (a bare `above(0)`
      // runs on through the texts), then the whole text range is read and checked.
      return indexe('reste_a_payer')
        ? [
            t.where('reste_a_payer').between(0, Infinity, false, true),
            t.where('reste_a_payer').aboveOrEqual(''),
          ]
        : null;
    case 'stockBas':
      // Compares two keys of the same article: no index answers that.
      return null;
  }
}

/**
 * The records of `table` that `filtre` selects, under the list's rule for training records,
 * in no given order.
 */
export async function lireEnregistrementsFiltre(
  db: BaseTekvor,
  table: string,
  filtre: FiltreListe,
  formation: boolean,
): Promise<Enregistrement[]> {
  const t = tableParNom(db, table);
  const garder = (e: Enregistrement) =>
    (e.est_formation === true) === formation && correspondFiltre(filtre, e);
  const parPlage = plages(t, filtre);
  if (parPlage === null) return (await t.toArray()).filter(garder);
  // One read transaction: a record moved between ranges meanwhile is seen once, in one place.
  const lus = await db.transaction('r', t, () => Promise.all(parPlage.map((c) => c.toArray())));
  return lus.flat().filter(garder);
}
