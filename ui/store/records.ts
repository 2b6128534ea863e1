// Record operations: the only way module records are written on this device (apart from the
// bulk replacements of a backup restore or a sync merge). Each keeps the record envelope
// consistent, keeps the tombstone list in step and leaves one journal entry per change, all in
// one read-write transaction over the module table, `journal` and `meta`: a failure anywhere
// inside leaves record, tombstones and journal as they were.
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { type BaseTekvor, exigerTransactionEcriture, tableParNom, transactionEcriture } from './db';
import { horodatageMaintenant, nouvelUuid } from './horloge';
import {
  ACTION_CREATION,
  ACTION_MODIFICATION,
  ACTION_SUPPRESSION_GROUPEE,
  ajouterDansTransaction,
  ajouterPlusieursDansTransaction,
  type NouvelleEntree,
} from './journal';
import { TABLE_JOURNAL, TABLE_META } from './schema';
import { fusionnerTombstones, retirerTombstones, type Tombstone } from './tombstones';

export {
  appliquerTombstones,
  fusionnerTombstones,
  lireTombstones,
  MAX_TOMBSTONES,
  type Tombstone,
} from './tombstones';
export { effacerExemples, genererExemples } from './demo';
export { horodatageMaintenant } from './horloge';

/** A module table by name; any other table is refused, since only module records have an envelope. */
function tableModule(db: BaseTekvor, nom: string) {
  if (!MODULES.some((m) => m.table === nom)) throw new Error(`Table inconnue : ${nom}`);
  return tableParNom(db, nom);
}

/** A given identifier as text; absent, null or empty counts as not given. */
function identifiantDonne(valeur: unknown): string | undefined {
  if (valeur === undefined || valeur === null) return undefined;
  const texte = String(valeur);
  return texte === '' ? undefined : texte;
}

/** A stored version read as a whole number from 1; anything else counts as no version. */
function versionStockee(valeur: unknown): number {
  const n = Number(valeur);
  return Number.isInteger(n) && n >= 1 ? n : 0;
}

/** Values that are not a plain object are refused before any write. */
function exigerObjet(valeurs: unknown): asserts valeurs is Readonly<Record<string, unknown>> {
  if (typeof valeurs !== 'object' || valeurs === null || Array.isArray(valeurs)) {
    throw new Error('Enregistrement refusé : les valeurs de la fiche ne forment pas un objet.');
  }
}

/**
 * Creates or updates one record and returns it as stored. The given values are laid over the
 * stored record (absent fields keep their stored value); the envelope is then set by this
 * function alone. A write whose `op_uuid` is already the stored record's has been applied
 * before: the stored record is returned and nothing changes. In training mode the record is
 * marked `est_formation` and neither the journal nor the tombstones are touched.
 */
export async function enregistrerEnregistrement(
  db: BaseTekvor,
  table: string,
  valeurs: Readonly<Record<string, unknown>>,
  utilisateur: string,
  formation = false,
): Promise<Enregistrement> {
  const [stocke] = await enregistrerEnregistrements(db, table, [valeurs], utilisateur, formation);
  return stocke;
}

/**
 * Saves several records of one table in the given order, each exactly as
 * `enregistrerEnregistrement` saves one (own write time, version, `op_uuid` check and journal
 * entry, chained in that order), in one transaction: all of them are stored or, on any failure,
 * none. The store is read and written once for the whole list, not once per record, which is
 * what makes a large import fast. Returns the stored records in the same order.
 */
export async function enregistrerEnregistrements(
  db: BaseTekvor,
  table: string,
  liste: readonly Readonly<Record<string, unknown>>[],
  utilisateur: string,
  formation = false,
): Promise<Enregistrement[]> {
  tableModule(db, table);
  liste.forEach(exigerObjet);
  return transactionEcriture(db, [table, TABLE_JOURNAL, TABLE_META], async () =>
    ecrireEnregistrementsDansTransaction(db, table, liste, utilisateur, formation),
  );
}

/**
 * The work of `enregistrerEnregistrements` inside the caller's read-write transaction over the
 * module table, `journal` and `meta`: an action that changes several tables runs each table's
 * part through here, in one transaction of its own.
 */
export async function ecrireEnregistrementsDansTransaction(
  db: BaseTekvor,
  table: string,
  liste: readonly Readonly<Record<string, unknown>>[],
  utilisateur: string,
  formation = false,
): Promise<Enregistrement[]> {
  const donnees = tableModule(db, table);
  exigerTransactionEcriture(db, [table, TABLE_JOURNAL, TABLE_META]);
  liste.forEach(exigerObjet);
  const ecritures = liste.map((valeurs) => ({
    valeurs,
    id: identifiantDonne(valeurs.id) ?? nouvelUuid(),
    opUuid: identifiantDonne(valeurs.op_uuid) ?? nouvelUuid(),
  }));
  const lus = await donnees.bulkGet(ecritures.map((e) => e.id));
  // What each id holds as the list goes: a record saved twice in one list sees its first save.
  const courants = new Map<string, Enregistrement | undefined>();
  ecritures.forEach((e, i) => {
    if (!courants.has(e.id)) courants.set(e.id, lus[i]);
  });
  const stockes: Enregistrement[] = [];
  const aEcrire: Enregistrement[] = [];
  const entrees: NouvelleEntree[] = [];
  for (const { valeurs, id, opUuid } of ecritures) {
    const stocke = courants.get(id);
    if (stocke !== undefined && stocke.op_uuid === opUuid) {
      stockes.push(stocke);
      continue;
    }
    const nouveau = nouvelleVersion(stocke, valeurs, id, opUuid, formation);
    courants.set(id, nouveau);
    stockes.push(nouveau);
    aEcrire.push(nouveau);
    entrees.push({
      utilisateur,
      action: stocke ? ACTION_MODIFICATION : ACTION_CREATION,
      cible: `${table}:${id}`,
      details: `version=${String(nouveau.version_enregistrement)}`,
    });
  }
  if (aEcrire.length === 0) return stockes;
  await donnees.bulkPut(aEcrire);
  if (!formation) {
    await retirerTombstones(
      db,
      table,
      aEcrire.map((e) => String(e.id)),
    );
    await ajouterPlusieursDansTransaction(db, entrees);
  }
  return stockes;
}

/** The record a save stores: the given values over the stored ones, then the envelope, written now. */
function nouvelleVersion(
  stocke: Enregistrement | undefined,
  valeurs: Readonly<Record<string, unknown>>,
  id: string,
  opUuid: string,
  formation: boolean,
): Enregistrement {
  const ecriture = horodatageMaintenant();
  const version = (stocke ? versionStockee(stocke.version_enregistrement) : 0) + 1;
  const creeLe = typeof stocke?.cree_le === 'string' && stocke.cree_le !== '' ? stocke.cree_le : ecriture;
  return {
    ...stocke,
    ...valeurs,
    id,
    op_uuid: opUuid,
    version_enregistrement: version,
    cree_le: creeLe,
    modifie_le: ecriture,
    est_formation: formation,
  };
}

/**
 * Deletes the records with these ids (absent ids are ignored), tombstones every given id with
 * one shared time and journals the call. Returns the number of ids given; an empty list writes
 * nothing and returns 0.
 */
export async function supprimerEnregistrements(
  db: BaseTekvor,
  table: string,
  ids: readonly unknown[],
  utilisateur: string,
): Promise<number> {
  if (ids.length === 0) return 0;
  tableModule(db, table);
  return transactionEcriture(db, [table, TABLE_JOURNAL, TABLE_META], async () =>
    supprimerDansTransaction(db, table, ids, utilisateur),
  );
}

/** The work of `supprimerEnregistrements` inside the caller's read-write transaction. */
export async function supprimerDansTransaction(
  db: BaseTekvor,
  table: string,
  ids: readonly unknown[],
  utilisateur: string,
): Promise<number> {
  const donnees = tableModule(db, table);
  exigerTransactionEcriture(db, [table, TABLE_JOURNAL, TABLE_META]);
  const moment = horodatageMaintenant();
  const cles = ids.map((id) => String(id));
  await donnees.bulkDelete(cles);
  const tombstones: Tombstone[] = cles.map((id) => ({
    table,
    id,
    deleted_at: moment,
    deleted_by: utilisateur,
  }));
  await fusionnerTombstones(db, tombstones);
  await ajouterDansTransaction(db, {
    utilisateur,
    action: ACTION_SUPPRESSION_GROUPEE,
    cible: table,
    details: `nb=${ids.length}`,
  });
  return ids.length;
}
