// The viewer's zoom: fitted to the stage's width or to the whole page, or set by hand with − and
// +, always kept between 0.2 and 2; the fitted modes never enlarge beyond the true size.
import type { Orientation } from '../types';

export type ModeZoom = 'width' | 'page' | 'manual';

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
export const PAS_ZOOM = 0.12;
/** A fitted zoom closer than this to the current one is not adopted, so resizes do not flicker. */
export const SEUIL_ZOOM = 0.004;
/** Room kept around the sheet inside the stage, and the least room a fit assumes. */
const RETRAIT_SCENE = 20;
const ESPACE_MIN = 240;

/** A4 at 96 pixels per inch. */
export const TAILLE_FEUILLE: Readonly<Record<Orientation, { largeur: number; hauteur: number }>> =
  Object.freeze({
    portrait: { largeur: 794, hauteur: 1123 },
    landscape: { largeur: 1123, hauteur: 794 },
  });

const arrondi = (x: number, decimales: number) => {
  const f = 10 ** decimales;
  return Math.round(x * f) / f;
};
const borner = (z: number) => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, z));

export interface MesureZoom {
  readonly mode: ModeZoom;
  readonly zoom: number;
  /** The stage's inner size. */
  readonly largeurScene: number;
  readonly hauteurScene: number;
  readonly largeurFeuille: number;
  /** The sheet's drawn height; taken as at least the nominal A4 height. */
  readonly hauteurFeuille: number;
  readonly orientation: Orientation;
}

/** The zoom to use after a change of stage, sheet or mode; the current one when nothing changes. */
export function calculerZoom(m: MesureZoom): number {
  if (m.mode === 'manual') return borner(m.zoom);
  const largeur = Math.max(ESPACE_MIN, m.largeurScene - RETRAIT_SCENE);
  const hauteur = Math.max(ESPACE_MIN, m.hauteurScene - RETRAIT_SCENE);
  const hauteurFeuille = Math.max(m.hauteurFeuille, TAILLE_FEUILLE[m.orientation].hauteur);
  let cible = Math.min(1, largeur / m.largeurFeuille);
  if (m.mode === 'page') cible = Math.min(cible, hauteur / hauteurFeuille);
  cible = borner(arrondi(cible, 4));
  return Math.abs(cible - m.zoom) > SEUIL_ZOOM ? cible : m.zoom;
}

export const zoomArriere = (zoom: number) => Math.max(ZOOM_MIN, arrondi(zoom - PAS_ZOOM, 3));
export const zoomAvant = (zoom: number) => Math.min(ZOOM_MAX, arrondi(zoom + PAS_ZOOM, 3));

/** "35 %". */
export const indicateurZoom = (zoom: number) => `${Math.round(zoom * 100)} %`;

/** The frame holding the scaled sheet, in whole pixels, so the stage scrolls over the true size. */
export function cadreZoom(largeur: number, hauteur: number, zoom: number) {
  return { largeur: Math.ceil(largeur * zoom), hauteur: Math.ceil(hauteur * zoom) };
}
