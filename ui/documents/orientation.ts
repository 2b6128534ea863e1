// The page orientation remembered on this device for each kind of document, and the one chosen
// last. Stored values are checked field by field: a bad field takes its default, the others stay.
import { lireCle, ecrireCle, supprimerCle, type Stockage } from '../store/stockage';
import { orientationRecommandee } from './geometrie';
import type { Orientation, TypeDocument } from './types';

export const CLE_ORIENTATION = 'tekvor-doc-orientation-v1';

export interface MemoireOrientation {
  fiche: Orientation;
  liste: Orientation;
  vierge: Orientation;
  contrat: Orientation;
  /** The orientation chosen most recently, whatever the kind. */
  derniere: Orientation;
}

const CHAMPS = ['fiche', 'liste', 'vierge', 'contrat', 'derniere'] as const;

function memoireParDefaut(): MemoireOrientation {
  return {
    fiche: orientationRecommandee('fiche'),
    liste: orientationRecommandee('liste'),
    vierge: orientationRecommandee('vierge'),
    contrat: orientationRecommandee('contrat'),
    derniere: 'portrait',
  };
}

const estOrientation = (x: unknown): x is Orientation => x === 'portrait' || x === 'landscape';

export function lireMemoireOrientation(stockage: Stockage | undefined): MemoireOrientation {
  const memoire = memoireParDefaut();
  const texte = lireCle(stockage, CLE_ORIENTATION);
  if (!texte) return memoire;
  let stocke: unknown;
  try {
    stocke = JSON.parse(texte);
  } catch {
    return memoire;
  }
  if (!stocke || typeof stocke !== 'object') return memoire;
  for (const champ of CHAMPS) {
    const valeur = (stocke as Record<string, unknown>)[champ];
    if (estOrientation(valeur)) memoire[champ] = valeur;
  }
  return memoire;
}

export function orientationDe(stockage: Stockage | undefined, type: TypeDocument): Orientation {
  return lireMemoireOrientation(stockage)[type];
}

export function definirOrientation(
  stockage: Stockage | undefined,
  type: TypeDocument,
  o: Orientation,
): MemoireOrientation {
  const memoire = { ...lireMemoireOrientation(stockage), [type]: o, derniere: o };
  ecrireCle(stockage, CLE_ORIENTATION, JSON.stringify(memoire));
  return memoire;
}

export function reinitialiserOrientations(stockage: Stockage | undefined): MemoireOrientation {
  supprimerCle(stockage, CLE_ORIENTATION);
  return memoireParDefaut();
}
