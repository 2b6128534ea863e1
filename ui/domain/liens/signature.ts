// The client's signature at drop-off, kept on the ticket under `signature_client` as a small PNG
// data URL: the strokes cropped, scaled down to fit a signature box, black on white. The cap keeps
// a ticket light for the team copy the phones receive.
import type { Enregistrement } from '../definition';

export const CLE_SIGNATURE = 'signature_client';

/** The largest picture kept, in pixels: room for a signature line at a print-ready density. */
export const LARGEUR_SIGNATURE_MAX = 360;
export const HAUTEUR_SIGNATURE_MAX = 140;
/** Blank kept around the strokes, in pixels of the pad. */
export const MARGE_SIGNATURE = 6;
/** The longest data URL kept, in characters (about 45 KiB of PNG). */
export const TAILLE_SIGNATURE_MAX = 60_000;

const FORME_PNG = /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/;

export const MESSAGE_SIGNATURE_VIDE = 'Signez dans le cadre avant d’enregistrer.';
export const messageSignatureTropLourde = (taille: number) =>
  `Signature trop lourde (${Math.ceil(taille / 1024)} Ko, ${Math.floor(TAILLE_SIGNATURE_MAX / 1024)} Ko au plus) : effacez et signez plus simplement.`;
export const MESSAGE_SIGNATURE_ILLISIBLE = 'Signature illisible : effacez et signez à nouveau.';

export type VerificationSignature = { readonly ok: true } | { readonly ok: false; readonly message: string };

export function verifierSignature(donnees: string): VerificationSignature {
  if (donnees.length > TAILLE_SIGNATURE_MAX)
    return { ok: false, message: messageSignatureTropLourde(donnees.length) };
  if (!FORME_PNG.test(donnees)) return { ok: false, message: MESSAGE_SIGNATURE_ILLISIBLE };
  return { ok: true };
}

/** The ticket's signature when it holds a valid one; undefined otherwise (none, removed, damaged). */
export function signatureDe(ticket: Enregistrement): string | undefined {
  const v = ticket[CLE_SIGNATURE];
  return typeof v === 'string' && verifierSignature(v).ok ? v : undefined;
}

export interface Point {
  readonly x: number;
  readonly y: number;
}

/** Where the strokes sit on the pad and the size of the picture kept, with the scale between. */
export interface Cadrage {
  readonly x: number;
  readonly y: number;
  readonly largeur: number;
  readonly hauteur: number;
  readonly echelle: number;
}

/**
 * The box around every point with its margin, and the scale (never above 1) that brings it within
 * the largest picture kept; null when there is nothing drawn.
 */
export function cadrer(traits: readonly (readonly Point[])[]): Cadrage | null {
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const trait of traits)
    for (const p of trait) {
      x0 = Math.min(x0, p.x);
      y0 = Math.min(y0, p.y);
      x1 = Math.max(x1, p.x);
      y1 = Math.max(y1, p.y);
    }
  if (x0 === Infinity) return null;
  const x = x0 - MARGE_SIGNATURE;
  const y = y0 - MARGE_SIGNATURE;
  const largeurBoite = x1 + MARGE_SIGNATURE - x;
  const hauteurBoite = y1 + MARGE_SIGNATURE - y;
  const echelle = Math.min(1, LARGEUR_SIGNATURE_MAX / largeurBoite, HAUTEUR_SIGNATURE_MAX / hauteurBoite);
  return {
    x,
    y,
    largeur: Math.max(1, Math.round(largeurBoite * echelle)),
    hauteur: Math.max(1, Math.round(hauteurBoite * echelle)),
    echelle,
  };
}
