// The module definition model: a plain, typed description of a business module that every
// generic screen, export, document and the store schema read. Nothing here knows React or Dexie.

/** The eight field types. `statut` is a `select` that is also the module's status. */
export type TypeChamp =
  'texte' | 'textarea' | 'date' | 'select' | 'statut' | 'entier' | 'montant' | 'calcule';

/**
 * A record, stored or being typed: a flat object of field key → value. Every key written is read
 * back, unknown ones included; the store adds the envelope (`id`, `version_enregistrement`, …).
 */
export type Enregistrement = Record<string, unknown>;

/** Value put into a new record's field: a generated code (prefix-year-4 digits) or today's date. */
export type Generateur =
  { readonly type: 'code'; readonly prefixe: string } | { readonly type: 'dateDuJour' };

export interface DefinitionChamp {
  readonly cle: string;
  readonly libelle: string;
  readonly type: TypeChamp;
  /** Required: the form refuses an empty value. Absent = false. */
  readonly obligatoire?: boolean;
  /** Short value: may share a form row at half width. Absent = false. */
  readonly court?: boolean;
  /**
   * The record goes by this field's value where it is named to the user (phone action sheet,
   * delete confirmation); when the value is empty, or no field has this, by its code (the first
   * field). Absent = false.
   */
  readonly identifiantAffiche?: boolean;
  /** Choices of a `select` or `statut` field, in display order; the first is the default. */
  readonly options?: readonly string[];
  readonly auto?: Generateur;
  /** For `calcule` fields: the value computed from the record's other values. */
  readonly calcule?: (valeurs: Enregistrement) => number;
}

export interface Indicateur {
  readonly libelle: string;
  /** Shown as money in the profile's currency; otherwise as a plain number. */
  readonly estMontant: boolean;
  readonly formule: (enregistrements: readonly Enregistrement[]) => number;
  /** Put after a non-money value with a space. */
  readonly unite?: string;
}

export interface DescripteurDocument {
  readonly id: string;
  readonly nom: string;
  readonly format: 'A4';
  readonly signable: true;
}

export interface DefinitionModule {
  readonly id: string;
  readonly nom: string;
  readonly nomCourt?: string;
  readonly icone: string;
  readonly table: string;
  readonly objetCentral: string;
  readonly champs: readonly DefinitionChamp[];
  /** List columns; the first is the record's reference column. */
  readonly colonnes: readonly string[];
  readonly triDefaut: { readonly colonne: string; readonly sens: 'asc' | 'desc' };
  readonly indicateurs: readonly Indicateur[];
  readonly documents: readonly DescripteurDocument[];
}

// ---------------------------------------------------------------------------------------------
// Reading values and building formulas

/** A value read as a number: an empty, missing or non-numeric value counts as 0. */
export function lireNombre(valeur: unknown): number {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : 0;
  if (typeof valeur === 'string' && valeur.trim() !== '') {
    const n = Number(valeur.trim());
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

/** The status value that sum indicators leave out. */
export const STATUT_ANNULE = 'Annulée';

/** Sum of a field over the records whose `statut` is not exactly "Annulée". */
export function sommeDe(cle: string): Indicateur['formule'] {
  return (enregistrements) =>
    enregistrements.reduce(
      (total, e) => (e.statut === STATUT_ANNULE ? total : total + lireNombre(e[cle])),
      0,
    );
}

/** Number of records whose `statut` equals the option exactly. */
export function compteStatut(option: string): Indicateur['formule'] {
  return (enregistrements) => enregistrements.filter((e) => e.statut === option).length;
}

/** Number of records. */
export const total: Indicateur['formule'] = (enregistrements) => enregistrements.length;

// ---------------------------------------------------------------------------------------------
// Questions asked of a definition

export function champStatut(def: DefinitionModule): DefinitionChamp {
  const champ = def.champs.find((c) => c.type === 'statut');
  if (!champ) throw new Error(`Le module ${def.id} n'a pas de champ statut`);
  return champ;
}

export function champsCalcules(def: DefinitionModule): DefinitionChamp[] {
  return def.champs.filter((c) => c.type === 'calcule' && c.calcule !== undefined);
}

/**
 * Evaluates the computed fields in field order on a copy of the values, writing each result
 * back before the next one is evaluated. Returns the copy; the input is left untouched.
 */
export function appliquerCalculs(def: DefinitionModule, valeurs: Enregistrement): Record<string, unknown> {
  const copie: Record<string, unknown> = { ...valeurs };
  for (const champ of champsCalcules(def)) copie[champ.cle] = champ.calcule!(copie);
  return copie;
}
