// What a backup holds: the company profile in use, every module table read whole (demo and
// training records included) and the till closes (`clotures_caisse`, a key older files lack). Accounts, journal, tombstones, invitations and training results
// stay out: a backup carries the workshop's data, not who may sign in.
import { IDENTIFIANT_APPLICATION } from '../domain/application';
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import type { ProfilStructure } from '../domain/profilStructure';
import { type BaseTekvor, tableParNom } from './db';
import { horodatageMaintenant } from './horloge';
import { chargerProfil } from './profil';
import { TABLE_CLOTURES_CAISSE } from './schema';

export interface ContenuSauvegarde {
  application: string;
  exporte_le: string;
  structure: ProfilStructure;
  [table: string]: unknown;
}

/**
 * Reads the contents of a backup in one read transaction, so the tables are a consistent
 * picture even while the Wi-Fi pull writes. `structure` is the profile in use; when the caller
 * has none at hand the stored one is read.
 */
export async function construireContenuSauvegarde(
  db: BaseTekvor,
  structure?: ProfilStructure,
): Promise<ContenuSauvegarde> {
  const tables = MODULES.map((m) => tableParNom(db, m.table));
  const [profil, listes, clotures] = await db.transaction(
    'r',
    [db.parametres, db.clotures_caisse, ...tables],
    async () =>
      [
        structure ?? (await chargerProfil(db)),
        await Promise.all(tables.map((t) => t.toArray())),
        await db.clotures_caisse.toArray(),
      ] as const,
  );
  const contenu: ContenuSauvegarde = {
    application: IDENTIFIANT_APPLICATION,
    exporte_le: horodatageMaintenant(),
    structure: profil,
  };
  MODULES.forEach((m, i) => {
    contenu[m.table] = listes[i] satisfies Enregistrement[];
  });
  contenu[TABLE_CLOTURES_CAISSE] = clotures;
  return contenu;
}
