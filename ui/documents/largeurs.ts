// How a document table shares the page's width among its columns, whatever the data: every column
// gets at least its longest word (a very long word is cut, so no column claims more than its share
// as a minimum), the rest of the width goes where there is more text, and the table never runs
// past the page. Long words, e-mail addresses and URLs are then given break points so that they
// wrap inside their cell. The PDF measures with the embedded font's own widths; the print page and
// the viewer use the estimate below and let the browser break what still does not fit.

/** Width of a text on one line, in the caller's unit (points of the table's font size, or em). */
export type Mesure = (texte: string, gras: boolean) => number;

/** A break point that prints nothing: the PDF library may wrap a line there. */
export const COUPURE = '\u200B';

/** Rough advance widths (in em) of a sans-serif face; a little generous, never much too small. */
export const mesureEstimee: Mesure = (texte, gras) => {
  let em = 0;
  for (const c of texte) {
    if (/[iljtfrI.,;:!'|()[\]\s]/.test(c)) em += 0.3;
    else if (/[mwMW@%]/.test(c)) em += 0.9;
    else if (/[A-Z0-9À-ÞÉÈ&#]/.test(c)) em += 0.7;
    else em += 0.6;
  }
  return em * (gras ? 1.15 : 1);
};

/** A word is cut when wider than this share of its column: room for kerning and rounding. */
const MARGE_MESURE = 0.97;

/** Words this short (dates, codes, amounts) are kept whole when the columns can afford it. */
const MOT_COURT = 16;

/** After these a long word may be broken: what separates the parts of addresses and codes. */
const APRES_COUPURE = /([/.@\-_?&=+,;:\\])/;

export interface CelluleMesuree {
  readonly texte: string;
  readonly gras: boolean;
}

export interface ColonneMesuree {
  /** Narrowest the column may be without cutting a word (its longest word, capped). */
  readonly min: number;
  /** Widest line of the column when nothing wraps. */
  readonly max: number;
}

/** Words of a text: split on ordinary spaces and line ends; a no-break space keeps its word whole. */
const mots = (texte: string): string[] => texte.split(/[ \t\n\r]+/).filter((m) => m !== '');

/** A word cut after its separators (addresses, paths), the parts kept with their separator. */
function partsDuMot(mot: string): string[] {
  const parts: string[] = [];
  for (const morceau of mot.split(APRES_COUPURE)) {
    if (morceau === '') continue;
    if (APRES_COUPURE.test(morceau) && parts.length > 0) parts[parts.length - 1] += morceau;
    else parts.push(morceau);
  }
  return parts;
}

export function mesurerColonne(
  cellules: readonly CelluleMesuree[],
  mesure: Mesure,
  plafond: number,
): ColonneMesuree {
  let min = 0;
  let max = 0;
  for (const { texte, gras } of cellules) {
    for (const ligne of texte.split('\n')) max = Math.max(max, mesure(ligne.trim(), gras));
    for (const mot of mots(texte))
      for (const part of mot.length <= MOT_COURT ? [mot] : partsDuMot(mot))
        min = Math.max(min, Math.min(plafond, mesure(part, gras) / MARGE_MESURE));
  }
  return { min, max: Math.max(max, min) };
}

/**
 * The width of each column, summing to `disponible`. When every column's longest line fits, each
 * gets it and the spare width is shared in proportion. Otherwise each starts from its minimum;
 * the columns that need the least more to show their longest line get it first (codes, dates and
 * amounts then stay on one line), and the rest is shared among the others in proportion to how
 * much more they would like. When even the minimums do not fit together, they are scaled down.
 */
export function partagerLargeurs(colonnes: readonly ColonneMesuree[], disponible: number): number[] {
  const n = colonnes.length;
  if (n === 0) return [];
  const plancher = disponible / (n * 6);
  const cols = colonnes.map((c) => ({
    min: Math.max(c.min, plancher),
    max: Math.max(c.max, c.min, plancher),
  }));
  const sommeMax = cols.reduce((t, c) => t + c.max, 0);
  if (sommeMax <= disponible) return cols.map((c) => (c.max * disponible) / sommeMax);
  const sommeMin = cols.reduce((t, c) => t + c.min, 0);
  if (sommeMin >= disponible) return cols.map((c) => (c.min * disponible) / sommeMin);
  const largeurs = cols.map((c) => c.min);
  let reste = disponible - sommeMin;
  const envie = (i: number) => cols[i].max - cols[i].min;
  const restants = cols.map((_, i) => i).sort((a, b) => envie(a) - envie(b));
  while (restants.length > 0 && envie(restants[0]) <= reste / restants.length) {
    const i = restants.shift() as number;
    largeurs[i] = cols[i].max;
    reste -= envie(i);
  }
  const envieTotale = restants.reduce((t, i) => t + envie(i), 0);
  for (const i of restants) largeurs[i] += envieTotale > 0 ? (reste * envie(i)) / envieTotale : 0;
  return largeurs;
}

/** One column's cells: the header (bold), the body cells and the totals cell (bold). */
export function cellulesDeColonne(
  entetes: readonly string[],
  lignes: readonly (readonly string[])[],
  ligneTotaux: readonly string[] | undefined,
  i: number,
): CelluleMesuree[] {
  return [
    { texte: entetes[i] ?? '', gras: true },
    ...lignes.map((l) => ({ texte: l[i] ?? '', gras: false })),
    ...(ligneTotaux ? [{ texte: ligneTotaux[i] ?? '', gras: true }] : []),
  ];
}

/** Percentages such as "34%" when given, one per column; otherwise undefined. */
export function fractionsFixees(largeurs: readonly string[] | undefined, n: number): number[] | undefined {
  if (!largeurs || largeurs.length !== n) return undefined;
  const valeurs = largeurs.map((l) => (/^\d+(\.\d+)?%$/.test(l) ? parseFloat(l) : NaN));
  if (valeurs.some((v) => !(v > 0))) return undefined;
  const somme = valeurs.reduce((t, v) => t + v, 0);
  return valeurs.map((v) => v / somme);
}

export interface TableauALargeurs {
  readonly entetes: readonly string[];
  readonly lignes: readonly (readonly string[])[];
  readonly ligneTotaux?: readonly string[];
  readonly largeursColonnes?: readonly string[];
}

/** The content width of each column of a document table within `disponible`. */
export function largeursTableau(t: TableauALargeurs, disponible: number, mesure: Mesure): number[] {
  const n = t.entetes.length;
  const fixes = fractionsFixees(t.largeursColonnes, n);
  if (fixes) return fixes.map((f) => f * disponible);
  const plafond = disponible / Math.max(1, n);
  const colonnes = Array.from({ length: n }, (_, i) =>
    mesurerColonne(cellulesDeColonne(t.entetes, t.lignes, t.ligneTotaux, i), mesure, plafond),
  );
  return partagerLargeurs(colonnes, disponible);
}

/**
 * The same shares as percentages of the table, for the print page and the viewer, whose table is
 * about `largeurEm` times its font size wide, each cell padded by about `rembourrageEm` in all.
 */
export function pourcentagesTableau(t: TableauALargeurs, largeurEm: number, rembourrageEm = 2): string[] {
  const n = t.entetes.length;
  const contenu = Math.max(n, largeurEm - n * rembourrageEm);
  const largeurs = largeursTableau(t, contenu, mesureEstimee);
  return largeurs.map((l) => `${((100 * (l + rembourrageEm)) / (contenu + n * rembourrageEm)).toFixed(2)}%`);
}

/** A part longer than the width cut into pieces that fit, greedily, character by character. */
function decouper(part: string, largeur: number, mesure: Mesure, gras: boolean): string[] {
  const morceaux: string[] = [];
  let courant = '';
  for (const c of part) {
    if (courant !== '' && mesure(courant + c, gras) > largeur) {
      morceaux.push(courant);
      courant = '';
    }
    courant += c;
  }
  if (courant !== '') morceaux.push(courant);
  return morceaux;
}

/**
 * The text with invisible break points in every word wider than `largeur`: after its separators
 * first, then wherever a part still does not fit. Words that fit are left as they are, so a copied
 * text stays clean wherever possible.
 */
export function avecCoupures(texte: string, largeur: number, mesure: Mesure, gras = false): string {
  if (largeur <= 0) return texte;
  const utile = largeur * MARGE_MESURE;
  return texte.replace(/[^ \t\n\r]+/g, (mot) => {
    if (mesure(mot, gras) <= utile) return mot;
    return partsDuMot(mot)
      .flatMap((part) => (mesure(part, gras) <= utile ? [part] : decouper(part, utile, mesure, gras)))
      .join(COUPURE);
  });
}

/**
 * The column widths of an HTML rendition (print page, viewer sheet), as percentages: the fixed
 * shares when the description gives them, the shares from the content otherwise.
 */
export function pourcentagesColonnes(t: TableauALargeurs, largeurEm: number): string[] {
  const fixes = fractionsFixees(t.largeursColonnes, t.entetes.length);
  return fixes ? fixes.map((f) => `${(100 * f).toFixed(2)}%`) : pourcentagesTableau(t, largeurEm);
}
