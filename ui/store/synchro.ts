// Sync packages: the bridge by file between two installations without a shared Wi-Fi server.
// The export carries every module record but training ones, and the whole tombstone list; the
// import applies the deletions first, then adds what is missing and takes newer versions, and
// sets aside as conflicts the records both sides changed to the same version differently.
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { type BaseTekvor, tableParNom, transactionEcriture } from './db';
import { horodatageMaintenant } from './horloge';
import { comparerEnregistrements, type Conflit } from './comparaison';
import { appliquerTombstones, lireTombstones, type Tombstone } from './tombstones';

export const MESSAGE_PAQUET_INVALIDE = 'Fichier de synchronisation invalide.';

export interface PaquetSync {
  version_format: number;
  appareil_emetteur: string;
  genere_le: string;
  tables: Record<string, Enregistrement[]>;
  tombstones: Tombstone[];
}

export interface ResultatImport {
  ajoutes: number;
  misAJour: number;
  supprimes: number;
  conflits: Conflit[];
}

/** sync-atlx-<ms>.json */
export function nomFichierPaquet(ms: number): string {
  return `sync-atlx-${ms}.json`;
}

/** The file text: two-space indentation. */
export function textePaquet(paquet: PaquetSync): string {
  return JSON.stringify(paquet, null, 2);
}

/** Builds the package: every module table without its training records, and the tombstones. */
export async function construirePaquet(db: BaseTekvor, appareil: string): Promise<PaquetSync> {
  const tables = MODULES.map((m) => tableParNom(db, m.table));
  const [listes, tombstones] = await db.transaction(
    'r',
    [db.meta, ...tables],
    async () =>
      [
        // Read whole then filtered: a filtered read walks a cursor record by record, far slower.
        (await Promise.all(tables.map((t) => t.toArray()))).map((l) =>
          l.filter((r) => r.est_formation !== true),
        ),
        await lireTombstones(db),
      ] as const,
  );
  const parTable: Record<string, Enregistrement[]> = {};
  MODULES.forEach((m, i) => {
    parTable[m.table] = listes[i];
  });
  return {
    version_format: 1,
    appareil_emetteur: appareil,
    genere_le: horodatageMaintenant(),
    tables: parTable,
    tombstones,
  };
}

/** "Paquet de synchronisation exporté (incluant <n> suppression(s)). " + the save's message. */
export function messageExportPaquet(nbTombstones: number, enregistre: { ok: boolean; message: string }) {
  return enregistre.ok
    ? `Paquet de synchronisation exporté (incluant ${nbTombstones} suppression(s)). ${enregistre.message}`
    : enregistre.message;
}

export function messageImportPaquet(r: ResultatImport): string {
  return (
    `Synchronisation : ${r.ajoutes} ajouté(s), ${r.misAJour} mis à jour, ${r.supprimes} supprimé(s), ` +
    `${r.conflits.length} conflit(s) à arbitrer.`
  );
}

/** The package text parsed; anything but a JSON object raises the invalid-file message. */
export function lirePaquet(texte: string): Record<string, unknown> {
  let valeur: unknown;
  try {
    valeur = JSON.parse(texte);
  } catch {
    throw new Error(MESSAGE_PAQUET_INVALIDE);
  }
  if (typeof valeur !== 'object' || valeur === null || Array.isArray(valeur))
    throw new Error(MESSAGE_PAQUET_INVALIDE);
  return valeur as Record<string, unknown>;
}

/**
 * Merges a parsed package into this installation: tombstones first (they delete whatever the
 * version), then, table by table in module order, the additions and newer versions written
 * unchanged. Each table's writes are one transaction that first reads the table, so a record
 * saved meanwhile is compared, never overwritten blindly. Missing parts, and tables that are not
 * lists, are skipped. Records written here clear no tombstones and get no journal entry.
 */
export async function importerPaquet(
  db: BaseTekvor,
  paquet: Readonly<Record<string, unknown>> | PaquetSync,
  utilisateur: string,
): Promise<ResultatImport> {
  const resultat: ResultatImport = { ajoutes: 0, misAJour: 0, supprimes: 0, conflits: [] };
  if (Array.isArray(paquet.tombstones) && paquet.tombstones.length > 0)
    resultat.supprimes = await appliquerTombstones(db, paquet.tombstones, utilisateur);
  const tables = paquet.tables;
  if (typeof tables !== 'object' || tables === null || Array.isArray(tables)) return resultat;
  for (const m of MODULES) {
    const recus = (tables as Record<string, unknown>)[m.table];
    if (!Array.isArray(recus)) continue;
    const donnees = tableParNom(db, m.table);
    const comparaison = await transactionEcriture(db, [m.table], async () => {
      const c = comparerEnregistrements(await donnees.toArray(), recus, m.table);
      await donnees.bulkPut([...c.ajoutes, ...c.remplaces]);
      return c;
    });
    resultat.ajoutes += comparaison.ajoutes.length;
    resultat.misAJour += comparaison.remplaces.length;
    resultat.conflits.push(...comparaison.conflits);
  }
  return resultat;
}
