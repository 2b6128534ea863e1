// The records a home-screen filter selects (open tickets of a status, tickets still owing, a
// day's cash operations, articles running low), read through the table's indexes where one
// narrows the read. An index only narrows: every record it yields is checked again with the
// filter's own rule, and every record the rule accepts lies in the ranges read, so the result is
// exactly what reading the whole table and filtering it gives — with far fewer records read when
// the filters select few of them.
import type { Enregistrement } from '../domain/definition';
import { correspondFiltre, type FiltreListe } from '../domain/tableauDeBord/filtres';
import type { Collection, Table } from 'dexie';
import { tableParNom, type BaseTekvor } from './db';
import { plagesStockBas } from './plageStockBas';

/** The index ranges holding every record the filter may accept; null when the table must be read whole. */
async function plages(
  t: Table<Enregistrement, string>,
  filtre: FiltreListe,
): Promise<Collection<Enregistrement>[] | null> {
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
      return plagesStockBas(t);
  }
}

/**
 * Beyond this share of the table's records in the ranges to read (counted first, which reads no
 * record), the table is read whole instead: reading by index costs about as much per record, and
 * records in two ranges would be read twice.
 */
const PART_LECTURE_ENTIERE = 0.75;

/**
 * The records of `table` that some filter of `filtres` selects, each once, under the list's rule
 * for training records, in no given order.
 */
export async function lireEnregistrementsFiltres(
  db: BaseTekvor,
  table: string,
  filtres: readonly FiltreListe[],
  formation: boolean,
): Promise<Enregistrement[]> {
  const t = tableParNom(db, table);
  const garder = (e: Enregistrement) =>
    (e.est_formation === true) === formation && filtres.some((f) => correspondFiltre(f, e));
  // One read transaction: a record moved between ranges meanwhile is seen once, in one place.
  return db.transaction('r', t, async () => {
    const parFiltre = await Promise.all(filtres.map((f) => plages(t, f)));
    if (parFiltre.some((p) => p === null)) return (await t.toArray()).filter(garder);
    const collections = parFiltre.flatMap((p) => p ?? []);
    const [total, ...nombres] = await Promise.all([t.count(), ...collections.map((c) => c.count())]);
    const aLire = nombres.reduce((a, b) => a + b, 0);
    if (aLire > total * PART_LECTURE_ENTIERE) return (await t.toArray()).filter(garder);
    const parId = new Map<string, Enregistrement>();
    for (const lus of await Promise.all(collections.map((c) => c.toArray())))
      for (const e of lus) if (garder(e)) parId.set(String(e.id), e);
    return [...parId.values()];
  });
}
