// Reading a module's records: the list of the module screen (operational or training records)
// and the counts of the home screen (every record except training ones).
import { MODULES } from '../domain/definitions';
import type { Enregistrement } from '../domain/definition';
import { tableParNom, type BaseTekvor } from './db';

export type Compteurs = Record<string, number>;

export const compteursVides = (): Compteurs => Object.fromEntries(MODULES.map((m) => [m.id, 0]));

export async function compterEnregistrements(db: BaseTekvor): Promise<Compteurs> {
  const compteurs = compteursVides();
  for (const m of MODULES) {
    compteurs[m.id] = await tableParNom(db, m.table)
      .filter((e) => e.est_formation !== true)
      .count();
  }
  return compteurs;
}

export const totalEnregistrements = (c: Compteurs) => Object.values(c).reduce((a, b) => a + b, 0);

/**
 * Some records of a module's table, by id, with the list's rule: `absents` are the ids with no
 * record the list may show (deleted, or of the other mode).
 */
export async function lireEnregistrementsParIds(
  db: BaseTekvor,
  table: string,
  ids: readonly string[],
  formation: boolean,
): Promise<{ trouves: Enregistrement[]; absents: string[] }> {
  const lignes = await tableParNom(db, table).bulkGet([...ids]);
  const trouves: Enregistrement[] = [];
  const absents: string[] = [];
  lignes.forEach((ligne, i) => {
    if (ligne && (ligne.est_formation === true) === formation) trouves.push(ligne);
    else absents.push(ids[i]);
  });
  return { trouves, absents };
}

/** The records of a module's table: the training ones in training mode, the others otherwise. */
export async function lireEnregistrementsModule(
  db: BaseTekvor,
  table: string,
  formation: boolean,
): Promise<Enregistrement[]> {
  const lignes = await tableParNom(db, table).toArray();
  return lignes.filter((e) => (e.est_formation === true) === formation);
}

/**
 * The records of a module's table whose `cle` equals `valeur` (a ticket's payments, a client's
 * tickets), under the list's rule for training records. Through the table's index where it has
 * one; a key with no index is looked for by reading the table.
 */
export async function lireEnregistrementsLies(
  db: BaseTekvor,
  table: string,
  cle: string,
  valeur: string,
  formation: boolean,
): Promise<Enregistrement[]> {
  const t = tableParNom(db, table);
  const lignes = t.schema.idxByName[cle]
    ? await t.where(cle).equals(valeur).toArray()
    : await t.filter((e) => e[cle] === valeur).toArray();
  return lignes.filter((e) => (e.est_formation === true) === formation);
}
