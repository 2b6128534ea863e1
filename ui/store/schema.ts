// The store's name, its tables and their key lists, derived from the module definitions.
// Pure data: no Dexie here, so the schema can be checked without opening a database.
import { IDENTIFIANT_APPLICATION } from '../domain/application';
import type { DefinitionModule } from '../domain/definition';

/** tekvor_ + the identifier with every character that is not an ASCII letter or digit turned into "_". */
export const NOM_BASE = 'tekvor_' + IDENTIFIANT_APPLICATION.replace(/[^A-Za-z0-9]/g, '_');

export const VERSION_SCHEMA = 1;

// LOUD: these names are stored on users' disks. Renaming one needs a schema migration.
export const TABLE_COMPTES = 'comptes';
export const TABLE_PARAMETRES = 'parametres';
export const TABLE_JOURNAL = 'journal';
export const TABLE_META = 'meta';
export const TABLE_FORMATION = 'formation';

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

/** Every table of the store with its key list: the fixed tables first, then one per module. */
export function declarationsTables(modules: readonly DefinitionModule[]): Array<[string, string[]]> {
  return [
    ...TABLES_FIXES.map(([nom, cles]) => [nom, [...cles]] as [string, string[]]),
    ...modules.map((m) => [m.table, clesTableModule(m)] as [string, string[]]),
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
/** The one key used in `parametres`: the company profile. */
export const PARAMETRE_STRUCTURE = 'structure';
