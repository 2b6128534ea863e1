// Per-module table settings kept on this device: the table density and the horizontal, vertical
// and padding overrides of columns and single cells. They apply both to the module's list on
// screen and to its list documents. Stored values are normalised on every read and write, so a
// hand-edited or older record can never put an unknown alignment into a layout.
import type { DefinitionChamp } from '../domain/definition';
import { alignementColonne } from '../domain/faitsChamps';
import { ecrireCle, lireCle, type Stockage } from '../store/stockage';
import { DENSITES } from './geometrie';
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
const DENSITES_VALIDES: readonly string[] = DENSITES;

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
// Default alignment of a column

/**
 * The column's field decides (see `alignementColonne`). A stored layout may name a key that no
 * definition has (a field since removed, a hand-edited record): it is read as a computed field
 * of that key, so a money-like key goes right, a reference code is centred, the rest goes left.
 */
export function alignementParDefaut(cle: string, champ: DefinitionChamp | undefined): AlignementHorizontal {
  return alignementColonne(champ ?? { cle, libelle: cle, type: 'calcule' });
}

/** How one cell is laid out: the cell override, else the column override, else the defaults. */
export function alignementEffectif(
  r: ReglagesAlignement,
  ligneId: string,
  cle: string,
  champ: DefinitionChamp | undefined,
): AlignementEffectif {
  const cellule = r.cellules[cleCellule(ligneId, cle)];
  const colonne = r.colonnes[cle];
  return {
    h: cellule?.h ?? colonne?.h ?? alignementParDefaut(cle, champ),
    v: cellule?.v ?? colonne?.v ?? 'middle',
    pad: cellule?.pad ?? colonne?.pad ?? r.densiteGlobale ?? 'normal',
  };
}
