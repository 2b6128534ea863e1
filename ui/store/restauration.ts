// Restoring a backup: each module table named in the contents is replaced by the file's records,
// written unchanged (ids, versions, op_uuid and dates as in the file), and so are the till closes
// when the file has them. The whole restore — every table, the profile and its journal entry — is
// one read-write transaction: a record the store refuses halfway leaves every table as it was,
// never a mix of old and new tables.
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { superposerProfil, type ProfilStructure } from '../domain/profilStructure';
import { type BaseTekvor, tableParNom, transactionEcriture } from './db';
import { ACTION_RESTAURATION_SAUVEGARDE, ajouterDansTransaction } from './journal';
import { PARAMETRE_STRUCTURE, TABLE_CLOTURES_CAISSE, TABLE_JOURNAL, TABLE_PARAMETRES } from './schema';

export interface ResultatRestauration {
  tablesRestaurees: number;
  lignesRestaurees: number;
  /** Closes put back; absent when the file carries none (an older file: the closes stay). */
  cloturesRestaurees?: number;
  /** The restored profile over the defaults; absent when the file carries none. */
  structure?: ProfilStructure;
}

const estObjet = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

/**
 * Replaces the module tables the contents hold as lists (in module order; an absent table, or
 * one that is not a list, is left alone), stores the profile the contents carry and journals
 * the restore. Accounts, journal, tombstones and training results are kept. Restored records
 * clear no tombstone and get no journal entry of their own.
 */
export async function restaurerContenu(
  db: BaseTekvor,
  contenu: unknown,
  utilisateur: string,
): Promise<ResultatRestauration> {
  if (!estObjet(contenu)) throw new Error('Contenu de sauvegarde invalide.');
  const remplacements = MODULES.flatMap((m) => {
    const liste = contenu[m.table];
    return Array.isArray(liste) ? [{ table: m.table, liste: liste as Enregistrement[] }] : [];
  });
  const structure = estObjet(contenu.structure) ? contenu.structure : undefined;
  const listeClotures = contenu[TABLE_CLOTURES_CAISSE];
  const clotures = Array.isArray(listeClotures) ? (listeClotures as Enregistrement[]) : undefined;
  const tables = [...MODULES.map((m) => m.table), TABLE_CLOTURES_CAISSE, TABLE_PARAMETRES, TABLE_JOURNAL];
  const lignes = await transactionEcriture(db, tables, async () => {
    let total = 0;
    for (const { table, liste } of remplacements) {
      const donnees = tableParNom(db, table);
      await donnees.clear();
      await donnees.bulkPut(liste);
      total += liste.length;
    }
    if (clotures) {
      await db.clotures_caisse.clear();
      await db.clotures_caisse.bulkPut(clotures);
    }
    if (structure) await db.parametres.put({ cle: PARAMETRE_STRUCTURE, valeur: structure });
    await ajouterDansTransaction(db, {
      utilisateur,
      action: ACTION_RESTAURATION_SAUVEGARDE,
      cible: 'base_locale',
      details: `tables=${remplacements.length};lignes=${total}${clotures ? `;clotures=${clotures.length}` : ''}`,
    });
    return total;
  });
  return {
    tablesRestaurees: remplacements.length,
    lignesRestaurees: lignes,
    ...(clotures ? { cloturesRestaurees: clotures.length } : {}),
    ...(structure ? { structure: superposerProfil(structure) } : {}),
  };
}
