// The store's name, its tables and their key lists, derived from the module definitions.
// Pure data: no Dexie here, so the schema can be checked without opening a database.
import { IDENTIFIANT_APPLICATION } from '../domain/application';
import type { DefinitionModule } from '../domain/definition';

/** tekvor_ + the identifier with every character that is not an ASCII letter or digit turned into "_". */
export const NOM_BASE = 'tekvor_' + IDENTIFIANT_APPLICATION.replace(/[^A-Za-z0-9]/g, '_');

/**
 * The store's schema version. Every version's declaration stays in `declarationsTables`, so that
 * Dexie upgrades a store written by any earlier build in place.
 */
export const VERSION_SCHEMA = 3;

// LOUD: these names are stored on users' disks. Renaming one needs a schema migration.
export const TABLE_COMPTES = 'comptes';
export const TABLE_PARAMETRES = 'parametres';
export const TABLE_JOURNAL = 'journal';
export const TABLE_META = 'meta';
export const TABLE_FORMATION = 'formation';
export const TABLE_CLOTURES_CAISSE = 'clotures_caisse';

/** The five fixed tables with their primary key first, in declaration order. */
export const TABLES_FIXES: ReadonlyArray<readonly [string, readonly string[]]> = [
  [TABLE_COMPTES, ['id', 'identifiant', 'role', 'actif']],
  [TABLE_PARAMETRES, ['cle']],
  // `ordre` is an insertion counter kept beside `horodatage` so that entries with the same
  // timestamp come back in append order; it is not part of the hashed chain.
  [TABLE_JOURNAL, ['id', 'horodatage', 'action', 'cible', '[horodatage+ordre]']],
  [TABLE_META, ['cle']],
  [TABLE_FORMATION, ['id', 'apprenant_id', 'module_id', 'etat']],
];

/**
 * Keys of a module table: id, cree_le, est_exemple, est_formation, then the first four list
 * columns, dropping empty names and names already in the list (the first occurrence stays).
 */
export function clesTableModule(def: DefinitionModule): string[] {
  const cles: string[] = [];
  for (const nom of ['id', 'cree_le', 'est_exemple', 'est_formation', ...def.colonnes.slice(0, 4)]) {
    if (nom !== '' && !cles.includes(nom)) cles.push(nom);
  }
  return cles;
}

/**
 * Indexes added to module tables after version 1, by the version that added them, then by table.
 * Version 2: the links between records — a ticket's client, its device's serial number and the
 * first ticket of a guarantee return, a cash operation's ticket. The keys are optional: a record without one is simply left out of
 * that index, so records written before stay valid as they are.
 * Version 3: a ticket's status and balance, and an article's alert threshold, so that the home
 * screen reads the open tickets, those still owing and the articles that may be running low
 * without reading every ticket and article. A balance stored as text sits in the index's
 * text range, and one that is missing or not a number stays out of it: readers of that index
 * look at both ranges (`store/lectureFiltree.ts`).
 */
const INDEX_AJOUTES: Readonly<Record<number, Readonly<Record<string, readonly string[]>>>> = {
  2: {
    interventions_it: ['client_id', 'numero_serie', 'ticket_origine'],
    caisse_it: ['ticket_id'],
  },
  3: {
    interventions_it: ['statut', 'reste_a_payer'],
    stocks_materiel: ['seuil_alerte'],
  },
};

/**
 * Tables added after version 1, by the version that added them, with their primary key first.
 * Version 3: the till closes, one row per close, several possible for one day (`jour`).
 */
const TABLES_AJOUTEES: Readonly<Record<number, ReadonlyArray<readonly [string, readonly string[]]>>> = {
  3: [[TABLE_CLOTURES_CAISSE, ['id', 'jour', 'cree_le']]],
};

/** Keys of a module table at a schema version: those of its definition, then the added indexes. */
function clesTableModuleEnVersion(def: DefinitionModule, version: number): string[] {
  const cles = clesTableModule(def);
  for (let v = 2; v <= version; v++) {
    for (const nom of INDEX_AJOUTES[v]?.[def.table] ?? []) if (!cles.includes(nom)) cles.push(nom);
  }
  return cles;
}

/**
 * Every table of the store with its key list at a schema version (today's by default): the fixed
 * tables first, then one per module, then those added by later versions, oldest first.
 */
export function declarationsTables(
  modules: readonly DefinitionModule[],
  version: number = VERSION_SCHEMA,
): Array<[string, string[]]> {
  return [
    ...TABLES_FIXES.map(([nom, cles]) => [nom, [...cles]] as [string, string[]]),
    ...modules.map((m) => [m.table, clesTableModuleEnVersion(m, version)] as [string, string[]]),
    ...Object.entries(TABLES_AJOUTEES)
      .filter(([v]) => Number(v) <= version)
      .flatMap(([, tables]) => tables.map(([nom, cles]) => [nom, [...cles]] as [string, string[]])),
  ];
}

/** The Dexie schema string of a key list; the first key is the primary key, supplied by the writer. */
export function schemaDexie(cles: readonly string[]): string {
  return cles.join(', ');
}

/** Keys used in the `meta` table. */
export const META_TOMBSTONES = 'tombstones_sync';
/** The principal's invitations, newest first. */
export const META_INVITATIONS = 'invitations_equipe';
/** Collaborators' changes taken from the team server and not applied yet, oldest first. */
export const META_MUTATIONS_EN_ATTENTE = 'mutations_wifi_en_attente';
/** Collaborators' changes that kept failing, set aside for the owner to see. */
export const META_MUTATIONS_REFUSEES = 'mutations_wifi_refusees';
/** What the principal stored from the team server's last pull, named at the next pull. */
export const META_REMISE_WIFI = 'remise_wifi_a_confirmer';
/** `op_uuid` of the collaborators' changes received lately, so that none is taken twice. */
export const META_MUTATIONS_RECUES = 'mutations_wifi_recues';
/** Ids of the groups of changes applied lately, so that a group handed over twice is applied once. */
export const META_GROUPES_APPLIQUES = 'groupes_appliques';
/** When the last backup file was written, and the last automatic backup's failure. */
export const META_ETAT_SAUVEGARDE = 'etat_sauvegarde';
/**
 * The automatic backup's setting on this PC: on/off, the folder, and what encrypts without the
 * passphrase (the salt and the derived key); never the passphrase itself.
 */
export const META_SAUVEGARDE_AUTO = 'sauvegarde_automatique';
/** The one key used in `parametres`: the company profile. */
export const PARAMETRE_STRUCTURE = 'structure';
