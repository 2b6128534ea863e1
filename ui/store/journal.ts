// The append-only audit journal. Each entry carries the SHA-256 of its predecessor's hash and its
// own fields, so that altering, removing or inserting an entry breaks the chain and verification
// reports the first broken position.
//
// Order: entries are read by `horodatage`, ties broken by `ordre`, an insertion counter stored
// beside the entry and left out of the hash. Appends never interleave: each one reads the last
// entry and inserts the next inside a read-write transaction over `journal` (its own, or the
// caller's when it already has one), and the store runs such transactions one after the other.
import type { Enregistrement } from '../domain/definition';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';
import { type BaseTekvor, exigerTransactionEcriture } from './db';
import { horodatageMaintenant, nouvelUuid } from './horloge';
import { TABLE_JOURNAL } from './schema';

// ---------------------------------------------------------------------------------------------
// Action codes (each added with the operation that writes it)

export const ACTION_INITIALISATION = 'INITIALISATION';
export const ACTION_AJOUT_COLLABORATEUR = 'AJOUT_COLLABORATEUR';
export const ACTION_REVOCATION_COLLAB = 'REVOCATION_COLLAB';
export const ACTION_REACTIVATION_COLLAB = 'REACTIVATION_COLLAB';
export const ACTION_INVITATION_VALIDEE = 'INVITATION_VALIDEE';
export const ACTION_DEMARRAGE_WIFI_LOCAL = 'DEMARRAGE_WIFI_LOCAL';
export const ACTION_ARRET_WIFI_LOCAL = 'ARRET_WIFI_LOCAL';
export const ACTION_REVOCATION_APPAREIL_WIFI = 'REVOCATION_APPAREIL_WIFI';
export const ACTION_CREATION = 'CREATION';
export const ACTION_MODIFICATION = 'MODIFICATION';
export const ACTION_SUPPRESSION_GROUPEE = 'SUPPRESSION_GROUPEE';
export const ACTION_SYNC_TOMBSTONES = 'SYNC_TOMBSTONES';
export const ACTION_GENERATION_EXEMPLES = 'GENERATION_EXEMPLES';
export const ACTION_EFFACEMENT_EXEMPLES = 'EFFACEMENT_EXEMPLES';
export const ACTION_RESTAURATION_SAUVEGARDE = 'RESTAURATION_SAUVEGARDE';
export const ACTION_CONFLIT_RESOLU_LOCAL = 'CONFLIT_RESOLU_LOCAL';
export const ACTION_CONFLIT_RESOLU_DISTANT = 'CONFLIT_RESOLU_DISTANT';
export const ACTION_MAJ_PARAMETRES = 'MAJ_PARAMETRES';
export const ACTION_CLOTURE_CAISSE = 'CLOTURE_CAISSE';

/** The user name written when the caller knows of none. */
export const UTILISATEUR_PAR_DEFAUT = 'proprietaire';

/** `hash_precedent` of the first entry. */
export const HASH_GENESE = '0'.repeat(64);

/** The journal's reading order: by timestamp, then by insertion counter. */
export const INDEX_ORDRE_JOURNAL = '[horodatage+ordre]';

/** Entries read per batch when walking the journal: bounds memory whatever its length. */
const TAILLE_LOT_JOURNAL = 4000;

// ---------------------------------------------------------------------------------------------
// Types

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
  /** Insertion counter from 1; orders entries with equal timestamps. Not hashed. */
  ordre: number;
}

export interface NouvelleEntree {
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
}

export interface ResultatVerification {
  intact: boolean;
  total: number;
  /** Position (from 0, in reading order) of the first bad entry; null when intact. */
  anomalieIndex: number | null;
}

// ---------------------------------------------------------------------------------------------
// Hash

const encodeur = new TextEncoder();
// Reused across calls so that hashing a long journal allocates no buffer per entry.
let tampon = new Uint8Array(1024);

/**
 * The entry hash: SHA-256, as 64 lower-case hex characters, of the six fields joined by a
 * single "|" with no escaping.
 */
export function empreinteEntree(
  hashPrecedent: string,
  horodatage: string,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): string {
  const texte = `${hashPrecedent}|${horodatage}|${utilisateur}|${action}|${cible}|${details}`;
  // A UTF-16 unit never takes more than 3 UTF-8 bytes.
  if (texte.length * 3 > tampon.length) tampon = new Uint8Array(texte.length * 6);
  const { written } = encodeur.encodeInto(texte, tampon);
  return bytesToHex(sha256(tampon.subarray(0, written)));
}

// ---------------------------------------------------------------------------------------------
// Append

/**
 * Appends one entry after the last one and returns it as stored. Runs inside the caller's
 * read-write transaction when it spans `journal` (a failure then undoes the caller's writes),
 * otherwise in a transaction of its own; a failure is raised and leaves no entry.
 */
export function ajouterEntreeJournal(db: BaseTekvor, nouvelle: NouvelleEntree): Promise<EntreeJournal> {
  return db.transaction('rw', db.journal, () => ajouterDansTransaction(db, nouvelle));
}

/**
 * The append itself, for callers already inside a read-write transaction that spans `journal`
 * (it saves opening a nested one on every record save).
 */
export async function ajouterDansTransaction(
  db: BaseTekvor,
  nouvelle: NouvelleEntree,
): Promise<EntreeJournal> {
  const [entree] = await ajouterPlusieursDansTransaction(db, [nouvelle]);
  return entree;
}

/**
 * Appends several entries in the given order, each chained to the one before, for callers inside
 * a read-write transaction that spans `journal`. The last stored entry is read once and the
 * entries are inserted together: a batch of record saves costs one read and one insert, not one
 * of each per entry.
 */
export async function ajouterPlusieursDansTransaction(
  db: BaseTekvor,
  nouvelles: readonly NouvelleEntree[],
): Promise<EntreeJournal[]> {
  exigerTransactionEcriture(db, [TABLE_JOURNAL]);
  let derniere = (await db.journal.orderBy(INDEX_ORDRE_JOURNAL).last()) as EntreeJournal | undefined;
  const entrees: EntreeJournal[] = [];
  for (const nouvelle of nouvelles) {
    derniere = entreeApres(derniere, nouvelle);
    entrees.push(derniere);
  }
  await db.journal.bulkAdd(entrees as unknown as Enregistrement[]);
  return entrees;
}

/** The entry that follows `derniere` (none: the first entry), stamped now. */
function entreeApres(derniere: EntreeJournal | undefined, nouvelle: NouvelleEntree): EntreeJournal {
  const hashPrecedent = derniere?.hash_courant ?? HASH_GENESE;
  // A clock set back (a PC whose date was reset, then corrected) must not file the new entry
  // before its predecessor: that would break the chain for good.
  let horodatage = horodatageMaintenant();
  if (derniere && horodatage < derniere.horodatage) horodatage = derniere.horodatage;
  const nomDonne = nouvelle.utilisateur as unknown;
  const utilisateur =
    nomDonne === undefined || nomDonne === null || nomDonne === ''
      ? UTILISATEUR_PAR_DEFAUT
      : String(nomDonne);
  const action = String(nouvelle.action);
  const cible = String(nouvelle.cible);
  const details = String(nouvelle.details);
  const ordrePrecedent = derniere && Number.isFinite(derniere.ordre) ? derniere.ordre : 0;
  return {
    id: nouvelUuid(),
    horodatage,
    utilisateur,
    action,
    cible,
    details,
    hash_precedent: hashPrecedent,
    hash_courant: empreinteEntree(hashPrecedent, horodatage, utilisateur, action, cible, details),
    ordre: ordrePrecedent + 1,
  };
}

// ---------------------------------------------------------------------------------------------
// Reading and verification

/** The `n` most recent entries, newest first. */
export async function lireEntreesRecentes(db: BaseTekvor, n = 80): Promise<EntreeJournal[]> {
  const lignes = await db.journal.orderBy(INDEX_ORDRE_JOURNAL).reverse().limit(n).toArray();
  return lignes as unknown as EntreeJournal[];
}

function lireLot(db: BaseTekvor, apres: [string, number] | null): Promise<EntreeJournal[]> {
  const collection = apres
    ? db.journal.where(INDEX_ORDRE_JOURNAL).above(apres)
    : db.journal.orderBy(INDEX_ORDRE_JOURNAL);
  return collection.limit(TAILLE_LOT_JOURNAL).toArray() as unknown as Promise<EntreeJournal[]>;
}

/**
 * Hands every entry, in reading order, to `visite` with its position from 0, until `visite`
 * answers false. Reads in batches, each in its own short transaction so that appends are not
 * held up, and asks for the next batch before visiting the current one so that the store reads
 * while the caller works. Returns the number of entries visited.
 */
export async function parcourirJournal(
  db: BaseTekvor,
  visite: (entree: EntreeJournal, position: number) => boolean,
): Promise<number> {
  let position = 0;
  let lot = lireLot(db, null);
  for (;;) {
    const entrees = await lot;
    if (entrees.length === 0) return position;
    const derniere = entrees[entrees.length - 1];
    lot =
      entrees.length < TAILLE_LOT_JOURNAL
        ? Promise.resolve([])
        : lireLot(db, [derniere.horodatage, derniere.ordre]);
    for (const entree of entrees) {
      if (!visite(entree, position)) {
        // The batch asked for in advance is no longer wanted; its failure must not go unheard.
        lot.catch(() => undefined);
        return position;
      }
      position++;
    }
  }
}

/**
 * Walks the whole chain in reading order and reports the first entry whose link or hash does
 * not match. Changes nothing. An empty journal is intact with a total of 0.
 */
export async function verifierJournal(db: BaseTekvor): Promise<ResultatVerification> {
  let attendu = HASH_GENESE;
  let anomalieIndex: number | null = null;
  const vues = await parcourirJournal(db, (e, position) => {
    const correcte =
      e.hash_precedent === attendu &&
      empreinteEntree(e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details) ===
        e.hash_courant;
    if (!correcte) {
      anomalieIndex = position;
      return false;
    }
    attendu = e.hash_courant;
    return true;
  });
  if (anomalieIndex === null) return { intact: true, total: vues, anomalieIndex: null };
  return { intact: false, total: await db.journal.count(), anomalieIndex };
}
