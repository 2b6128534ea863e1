// The one storage adapter: opens the object store with the tables derived from the module
// definitions and exports the shared handle. Screens never import Dexie; they go through the
// store modules, which use this handle and `transactionEcriture`.
import Dexie, { type Table } from 'dexie';
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { NOM_BASE, VERSION_SCHEMA, declarationsTables, schemaDexie } from './schema';

/** A row of `parametres` or `meta`. */
export interface LigneCleValeur {
  cle: string;
  valeur: unknown;
}

export type BaseTekvor = Dexie & {
  comptes: Table<Enregistrement, string>;
  parametres: Table<LigneCleValeur, string>;
  journal: Table<Enregistrement, string>;
  meta: Table<LigneCleValeur, string>;
  formation: Table<Enregistrement, string>;
  clotures_caisse: Table<Enregistrement, string>;
};

/** Opens (creating when needed) a store with this name; tests pass their own name. */
export function ouvrirBase(nom: string = NOM_BASE): BaseTekvor {
  const db = new Dexie(nom) as BaseTekvor;
  // Every version is declared, oldest first: Dexie then upgrades a store of any earlier version,
  // adding the indexes that version lacks over the rows it already holds.
  for (let version = 1; version <= VERSION_SCHEMA; version++) {
    const schema: Record<string, string> = {};
    for (const [table, cles] of declarationsTables(MODULES, version)) schema[table] = schemaDexie(cles);
    db.version(version).stores(schema);
  }
  return db;
}

let partagee: BaseTekvor | undefined;

/** The installation's store, shared by every part of the interface. */
export function base(): BaseTekvor {
  partagee ??= ouvrirBase();
  return partagee;
}

/** A table of the store by name; a name that is not a table of the store is an error. */
export function tableParNom(db: BaseTekvor, nom: string): Table<Enregistrement, string> {
  if (!db.tables.some((t) => t.name === nom)) throw new Error(`Table inconnue : ${nom}`);
  return db.table(nom);
}

/**
 * Runs `travail` in one read-write transaction over the named tables: it takes effect whole
 * or not at all. Every multi-table write of the interface goes through here.
 */
export function transactionEcriture<T>(
  db: BaseTekvor,
  tables: readonly string[],
  travail: () => Promise<T>,
): Promise<T> {
  return db.transaction(
    'rw',
    tables.map((t) => tableParNom(db, t)),
    travail,
  );
}

/**
 * Throws unless the caller runs inside a read-write transaction of `db` spanning these tables.
 * Guards the helpers that read then write and rely on the caller's transaction to keep other
 * writers out in between.
 */
export function exigerTransactionEcriture(db: BaseTekvor, tables: readonly string[]): void {
  const tx = Dexie.currentTransaction;
  if (!tx || tx.db !== db || tx.mode !== 'readwrite' || !tables.every((t) => tx.storeNames.includes(t))) {
    throw new Error(`Écriture hors transaction sur : ${tables.join(', ')}`);
  }
}
