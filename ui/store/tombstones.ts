// Tombstones: the list of deleted records that snapshots and sync packages carry to other
// devices, kept in `meta` under `tombstones_sync`. Keyed by table and id (never two entries for
// one record), oldest first, at most 2000 entries.
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { type BaseTekvor, exigerTransactionEcriture } from './db';
import { ACTION_SYNC_TOMBSTONES, ajouterEntreeJournal } from './journal';
import { META_TOMBSTONES, TABLE_META } from './schema';

/** Longest list kept; past it the oldest entries are dropped. */
export const MAX_TOMBSTONES = 2000;

export interface Tombstone {
  table: string;
  id: string;
  /** Timestamp text of the deletion; shared by every tombstone of one delete call. */
  deleted_at: string;
  /** Who deleted: the user's `identifiant` or the name given by the caller. */
  deleted_by: string;
}

const estObjet = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

/** The key under which a record's tombstone is kept. */
export function cleTombstone(t: Pick<Tombstone, 'table' | 'id'>): string {
  return `${t.table}|${t.id}`;
}

/** A stored value read as a tombstone list: anything but a list reads as empty; non-objects are dropped. */
export function normaliserTombstones(valeur: unknown): Tombstone[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(estObjet) as unknown as Tombstone[];
}

/**
 * Lays `recus` over `existants` by key: a known key gets the new entry in its old position, a
 * new key goes to the end. Keeps the last MAX_TOMBSTONES entries. Pure.
 */
export function combinerTombstones(
  existants: readonly Tombstone[],
  recus: readonly Tombstone[],
): Tombstone[] {
  const parCle = new Map<string, Tombstone>();
  // Map.set on a known key keeps that key's insertion position.
  for (const t of existants) parCle.set(cleTombstone(t), t);
  for (const t of recus) parCle.set(cleTombstone(t), t);
  const liste = [...parCle.values()];
  return liste.length > MAX_TOMBSTONES ? liste.slice(liste.length - MAX_TOMBSTONES) : liste;
}

/** The current list, oldest first (empty when none is stored). */
export async function lireTombstones(db: BaseTekvor): Promise<Tombstone[]> {
  const ligne = await db.meta.get(META_TOMBSTONES);
  return normaliserTombstones(ligne?.valeur);
}

async function ecrireTombstones(db: BaseTekvor, liste: Tombstone[]): Promise<void> {
  await db.meta.put({ cle: META_TOMBSTONES, valeur: liste });
}

/**
 * Merges tombstones into the stored list and stores it; returns the merged list. Joins the
 * caller's transaction when it spans `meta`.
 */
export function fusionnerTombstones(db: BaseTekvor, recus: readonly unknown[]): Promise<Tombstone[]> {
  return db.transaction('rw', db.meta, async () => {
    const liste = combinerTombstones(await lireTombstones(db), normaliserTombstones(recus));
    await ecrireTombstones(db, liste);
    return liste;
  });
}

/**
 * Drops the tombstones of these records of one table, reading the list once and writing it back
 * only when it held one of them. Runs inside the caller's read-write transaction over `meta`.
 */
export async function retirerTombstones(
  db: BaseTekvor,
  table: string,
  ids: readonly string[],
): Promise<void> {
  exigerTransactionEcriture(db, [TABLE_META]);
  const liste = await lireTombstones(db);
  const cles = new Set(ids.map((id) => cleTombstone({ table, id })));
  const restante = liste.filter((t) => !cles.has(cleTombstone(t)));
  if (restante.length !== liste.length) await ecrireTombstones(db, restante);
}

const TABLES_MODULES = new Set(MODULES.map((m) => m.table));

/**
 * Deletes the local records named by received tombstones (a tombstone always wins, whatever the
 * record's version), merges the tombstones into the local list and, when at least one record
 * was deleted, journals it. Returns the number of local records deleted. Not atomic: each step
 * is its own store operation.
 */
export async function appliquerTombstones(
  db: BaseTekvor,
  recus: readonly unknown[],
  utilisateur: string,
): Promise<number> {
  const tombstones = normaliserTombstones(recus);
  if (tombstones.length === 0) return 0;
  let supprimes = 0;
  for (const t of tombstones) {
    if (typeof t.table !== 'string' || !TABLES_MODULES.has(t.table)) continue;
    const id = t.id === undefined || t.id === null ? '' : String(t.id);
    if (id === '') continue;
    const table = db.table<Enregistrement, string>(t.table);
    const supprime = await db.transaction('rw', table, async () => {
      if ((await table.get(id)) === undefined) return false;
      await table.delete(id);
      return true;
    });
    if (supprime) supprimes++;
  }
  await fusionnerTombstones(db, tombstones);
  if (supprimes > 0) {
    await ajouterEntreeJournal(db, {
      utilisateur,
      action: ACTION_SYNC_TOMBSTONES,
      cible: 'sync_locale',
      details: `nb=${supprimes}`,
    });
  }
  return supprimes;
}
