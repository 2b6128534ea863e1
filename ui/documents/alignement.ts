// Per-module table settings kept on this device: the table density and the horizontal, vertical
// and padding overrides of columns and single cells. They apply both to the module's list on
// screen and to its list documents. Stored values are normalised on every read and write, so a
// hand-edited or older record can never put an unknown alignment into a layout.
import type { TypeChamp } from '../domain/definition';
import { ecrireCle, lireCle, type Stockage } from '../store/stockage';
import type { AlignementEffectif, AlignementHorizontal, AlignementVertical, Densite } from './types';

export const CLE_ALIGNEMENT = 'tekvor-table-align-v1';

/** Row id of the header row in the cell override keys. */
export const LIGNE_ENTETE = '__header__';

export interface Ajustement {
  readonly h?: AlignementHorizontal;
  readonly v?: AlignementVertical;
  readonly pad?: Densite;
}

export interface ReglagesAlignement {
  readonly densiteGlobale: Densite;
  /** Field key → column override. */
  readonly colonnes: Readonly<Record<string, Ajustement>>;
  /** Row id + "::" + field key → cell override. */
  readonly cellules: Readonly<Record<string, Ajustement>>;
}

const HORIZONTAUX: readonly string[] = ['left', 'center', 'right'];
const VERTICAUX: readonly string[] = ['top', 'middle', 'bottom'];
const DENSITES_VALIDES: readonly string[] = ['compact', 'normal', 'confort'];

export function reglagesParDefaut(): ReglagesAlignement {
  return { densiteGlobale: 'normal', colonnes: {}, cellules: {} };
}

/** Key of one cell override. */
export function cleCellule(ligneId: string, cle: string): string {
  return `${ligneId}::${cle}`;
}

function estObjet(x: unknown): x is Record<string, unknown> {
  return typeof x === 'object' && x !== null && !Array.isArray(x);
}

function normaliserAjustement(x: unknown): Ajustement | undefined {
  if (!estObjet(x)) return undefined;
  const a: { h?: AlignementHorizontal; v?: AlignementVertical; pad?: Densite } = {};
  if (typeof x.h === 'string' && HORIZONTAUX.includes(x.h)) a.h = x.h as AlignementHorizontal;
  if (typeof x.v === 'string' && VERTICAUX.includes(x.v)) a.v = x.v as AlignementVertical;
  if (typeof x.pad === 'string' && DENSITES_VALIDES.includes(x.pad)) a.pad = x.pad as Densite;
  return Object.keys(a).length > 0 ? a : undefined;
}

function normaliserCarte(x: unknown): Record<string, Ajustement> {
  const carte: Record<string, Ajustement> = {};
  if (!estObjet(x)) return carte;
  for (const [cle, valeur] of Object.entries(x)) {
    const a = normaliserAjustement(valeur);
    if (a) carte[cle] = a;
  }
  return carte;
}

/** Any value → a valid record: unknown values dropped, empty overrides removed, defaults filled. */
export function normaliserAlignement(x: unknown): ReglagesAlignement {
  if (!estObjet(x)) return reglagesParDefaut();
  const d = x.densiteGlobale;
  return {
    densiteGlobale: typeof d === 'string' && DENSITES_VALIDES.includes(d) ? (d as Densite) : 'normal',
    colonnes: normaliserCarte(x.colonnes),
    cellules: normaliserCarte(x.cellules),
  };
}

/** The stored map of all modules, each normalised; unreadable JSON reads as an empty map. */
function lireCarte(stockage: Stockage | undefined): Record<string, ReglagesAlignement> {
  const brut = lireCle(stockage, CLE_ALIGNEMENT);
  if (brut === null) return {};
  let valeur: unknown;
  try {
    valeur = JSON.parse(brut);
  } catch {
    return {};
  }
  const carte: Record<string, ReglagesAlignement> = {};
  if (!estObjet(valeur)) return carte;
  for (const [moduleId, r] of Object.entries(valeur)) carte[moduleId] = normaliserAlignement(r);
  return carte;
}

export function chargerAlignement(stockage: Stockage | undefined, moduleId: string): ReglagesAlignement {
  return lireCarte(stockage)[moduleId] ?? reglagesParDefaut();
}

/** Writes the module's record (normalised) with every other module's kept; returns what was written. */
export function enregistrerAlignement(
  stockage: Stockage | undefined,
  moduleId: string,
  r: unknown,
): ReglagesAlignement {
  const normalise = normaliserAlignement(r);
  const carte = { ...lireCarte(stockage), [moduleId]: normalise };
  ecrireCle(stockage, CLE_ALIGNEMENT, JSON.stringify(carte));
  return normalise;
}

export function reinitialiserAlignement(
  stockage: Stockage | undefined,
  moduleId: string,
): ReglagesAlignement {
  return enregistrerAlignement(stockage, moduleId, reglagesParDefaut());
}

function fusionner(existant: Ajustement | undefined, partiel: Ajustement): Ajustement {
  return normaliserAjustement({ ...existant, ...partiel }) ?? {};
}

function avecEntree(
  carte: Readonly<Record<string, Ajustement>>,
  cle: string,
  partiel: Ajustement,
): Record<string, Ajustement> {
  const suivante = { ...carte };
  const fusion = fusionner(carte[cle], partiel);
  if (Object.keys(fusion).length > 0) suivante[cle] = fusion;
  else delete suivante[cle];
  return suivante;
}

export function definirCellule(
  r: ReglagesAlignement,
  ligneId: string,
  cle: string,
  partiel: Ajustement,
): ReglagesAlignement {
  return { ...r, cellules: avecEntree(r.cellules, cleCellule(ligneId, cle), partiel) };
}

export function definirColonne(r: ReglagesAlignement, cle: string, partiel: Ajustement): ReglagesAlignement {
  return { ...r, colonnes: avecEntree(r.colonnes, cle, partiel) };
}

export function definirDensite(r: ReglagesAlignement, d: Densite): ReglagesAlignement {
  return { ...r, densiteGlobale: DENSITES_VALIDES.includes(d) ? d : 'normal' };
}

export function nombreAjustements(r: ReglagesAlignement): number {
  return (
    Object.keys(r.cellules).length + Object.keys(r.colonnes).length + (r.densiteGlobale !== 'normal' ? 1 : 0)
  );
}

// ---------------------------------------------------------------------------------------------
// Default alignment of a field: numbers right, dates, statuses and codes centred, the rest left.

const mots = (liste: string): readonly string[] => liste.split(' ');
const TYPES_NUMERIQUES: readonly TypeChamp[] = ['montant', 'entier'];
const CLES_NUMERIQUES_CALCULE = mots(
  'total reste valeur montant cout recette solde net brut prix part ecart arriere avance moyenne note taux qte quantite nb nombre',
);
const CLES_NUMERIQUES_AUTRES = mots(
  'montant prix total reste solde tarif cout recette salaire frais ecolage acompte versement qte quantite moyenne',
);
const DEBUTS_CENTRES = mots('code ref reference numero num matricule immatriculation prefixe identifiant');
const CLES_CENTREES = mots('date statut etat');

function estNumerique(cle: string, type: TypeChamp | string): boolean {
  // `decimal` is not a field type of this product's modules, but stored layouts may name it.
  if (TYPES_NUMERIQUES.includes(type as TypeChamp) || type === 'decimal') return true;
  const c = cle.toLowerCase();
  const liste = type === 'calcule' ? CLES_NUMERIQUES_CALCULE : CLES_NUMERIQUES_AUTRES;
  return liste.some((m) => c.includes(m));
}

function estCentre(cle: string, type: TypeChamp | string): boolean {
  if (type === 'date' || type === 'statut') return true;
  const c = cle.trim().toLowerCase();
  if (DEBUTS_CENTRES.some((m) => c.startsWith(m))) return true;
  // "id" only as a whole word at the start: `id`, `id_client`, but not `idx`.
  if (/^id(?![a-z0-9])/.test(c)) return true;
  return CLES_CENTREES.some((m) => c.includes(m));
}

export function alignementParDefaut(cle: string, type: TypeChamp | string): AlignementHorizontal {
  if (estNumerique(cle, type)) return 'right';
  if (estCentre(cle, type)) return 'center';
  return 'left';
}

/** How one cell is laid out: the cell override, else the column override, else the defaults. */
export function alignementEffectif(
  r: ReglagesAlignement,
  ligneId: string,
  cle: string,
  type: TypeChamp | string,
): AlignementEffectif {
  const cellule = r.cellules[cleCellule(ligneId, cle)];
  const colonne = r.colonnes[cle];
  return {
    h: cellule?.h ?? colonne?.h ?? alignementParDefaut(cle, type),
    v: cellule?.v ?? colonne?.v ?? 'middle',
    pad: cellule?.pad ?? colonne?.pad ?? r.densiteGlobale ?? 'normal',
  };
}
