// The embedded Roboto faces as the page layout sees them: the width of a text, and texts cleaned
// of characters the faces cannot draw (emoji, symbols), which would print as empty boxes. Each
// such character becomes one visible mark; everything else is kept as typed.
import { lirePolice, octetsBase64, type MetriquesPolice } from './policeTtf';

/** What a character the faces lack prints as. */
export const MARQUE_INDESSINABLE = '■';

const FICHIERS = ['Roboto-Regular.ttf', 'Roboto-Medium.ttf', 'Roboto-Italic.ttf', 'Roboto-MediumItalic.ttf'];

/** Characters that draw nothing and need no glyph: break points, joiners, variation selectors. */
const invisible = (point: number): boolean =>
  point === 0x200b || point === 0x200c || point === 0x200d || (point >= 0xfe00 && point <= 0xfe0f);

export interface PolicesPdf {
  /** Width in points of a text on one line at `taille` points, regular or bold. */
  mesure(texte: string, gras: boolean, taille: number): number;
  /** The text with every character the faces cannot draw replaced by the mark. */
  nettoyer(texte: string): string;
}

export function policesDepuisMetriques(
  regulier: MetriquesPolice,
  gras: MetriquesPolice,
  autres: MetriquesPolice[],
): PolicesPdf {
  const toutes = [regulier, gras, ...autres];
  const dessinable = (point: number) =>
    point < 0x80 || invisible(point) || toutes.every((p) => p.glyphe(point) !== undefined);
  const segmenteur =
    typeof Intl !== 'undefined' && 'Segmenter' in Intl
      ? new Intl.Segmenter('fr', { granularity: 'grapheme' })
      : undefined;
  const nettoyer = (texte: string): string => {
    let propre = true;
    for (const c of texte) if (!dessinable(c.codePointAt(0) ?? 0)) propre = false;
    if (propre) return texte;
    // A whole grapheme (an emoji with its joiners and modifiers) becomes one mark.
    const graphemes = segmenteur ? [...segmenteur.segment(texte)].map((s) => s.segment) : [...texte];
    return graphemes
      .map((g) => ([...g].every((c) => dessinable(c.codePointAt(0) ?? 0)) ? g : MARQUE_INDESSINABLE))
      .join('');
  };
  const largeurMarque = (p: MetriquesPolice) => {
    const g = p.glyphe(MARQUE_INDESSINABLE.codePointAt(0) ?? 0);
    return g === undefined ? 0.6 : p.avance(g);
  };
  const largeur = (p: MetriquesPolice, texte: string): number => {
    let em = 0;
    for (const c of texte) {
      const point = c.codePointAt(0) ?? 0;
      if (invisible(point)) continue;
      const g = p.glyphe(point);
      em += g === undefined ? largeurMarque(p) : p.avance(g);
    }
    return em;
  };
  return {
    mesure: (texte, estGras, taille) => largeur(estGras ? gras : regulier, texte) * taille,
    nettoyer,
  };
}

/** The faces read from the PDF library's font files (base64, by file name). */
export function policesDepuisVfs(vfs: Record<string, string>): PolicesPdf {
  const [regulier, gras, ...autres] = FICHIERS.map((f) => {
    const donnees = vfs[f];
    if (typeof donnees !== 'string') throw new Error(`Police ${f} introuvable dans le module PDF.`);
    return lirePolice(octetsBase64(donnees));
  });
  return policesDepuisMetriques(regulier, gras, autres);
}

/** Every text of a page description cleaned for the faces; functions and numbers left as they are. */
export function nettoyerTextes<T>(x: T, polices: PolicesPdf): T {
  if (typeof x === 'string') return polices.nettoyer(x) as T;
  if (Array.isArray(x)) return x.map((e: unknown) => nettoyerTextes(e, polices)) as T;
  if (typeof x === 'object' && x !== null) {
    const copie: Record<string, unknown> = {};
    for (const [cle, valeur] of Object.entries(x))
      copie[cle] = cle === 'image' ? valeur : nettoyerTextes(valeur, polices);
    return copie as T;
  }
  return x;
}
