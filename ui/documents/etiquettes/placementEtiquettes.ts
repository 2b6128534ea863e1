// Where everything goes on a label for a device left at the counter or an article on a shelf: a few
// lines of text, a QR code and a Code 128 of the same number, on one 62 × 29 mm label a page (a
// label printer's roll) or on an A4 sheet of 3 × 8 labels. Everything is placed at fixed positions
// on the printer's dot grid, codes in whole dots a module with their quiet zones; a text too long
// for its line is shortened with an ellipsis, since a label has no room to wrap. The PDF and the
// print page both draw these pages, so they print the same labels.
import { mesureEstimee } from '../largeurs';
import { coteQr, dessinCode128, dessinQr, modulesCode128, type DessinCode } from '../codes/dessinCodes';
import { encoderQr } from '../../domain/codes/qr';
import { mmEnPointsTete, pointsTeteEnPoints } from '../bande/mesures';

export type FormatEtiquette = 'rouleau' | 'planche';

export const LIBELLES_FORMAT: Readonly<Record<FormatEtiquette, string>> = {
  rouleau: 'Étiquette 62 × 29 mm',
  planche: 'Planche A4 de 3 × 8 étiquettes',
};

export const COPIES_MIN = 1;
export const COPIES_MAX = 24;
export const MESSAGE_COPIES = `Saisissez un nombre d'étiquettes entre ${COPIES_MIN} et ${COPIES_MAX}.`;

/** A typed number of copies when it is a whole number within bounds, else null. */
export function lireCopies(saisie: string): number | null {
  const n = saisie.trim() === '' ? NaN : Number(saisie.trim());
  return Number.isInteger(n) && n >= COPIES_MIN && n <= COPIES_MAX ? n : null;
}

export interface ContenuEtiquette {
  /** The number or code, printed in bold and held by both symbols. */
  readonly code: string;
  /** The lines under it (client and date, or designation). */
  readonly lignes: readonly string[];
}

interface FormatPage {
  readonly pageMm: readonly [number, number];
  readonly celluleMm: readonly [number, number];
  readonly colonnes: number;
  readonly rangees: number;
  readonly margeMm: number;
  readonly hauteurBarresMm: number;
}

export const FORMATS_ETIQUETTE: Readonly<Record<FormatEtiquette, FormatPage>> = {
  rouleau: { pageMm: [62, 29], celluleMm: [62, 29], colonnes: 1, rangees: 1, margeMm: 2, hauteurBarresMm: 8 },
  planche: {
    pageMm: [210, 297],
    celluleMm: [70, 297 / 8],
    colonnes: 3,
    rangees: 8,
    margeMm: 3,
    hauteurBarresMm: 10,
  },
};

const TAILLE_CODE = 9;
const TAILLE_LIGNE = 7;
const INTERLIGNE = 1.2;
/** The most dots a module of each symbol takes: larger would only waste the label. */
const QR_MODULE_MAX = 4;
const BARRE_MODULE_MAX = 3;
const ECART_MM = 1;

/** A line of text: its top left corner and the width it may take, in PDF points. */
export interface TextePlace {
  readonly texte: string;
  readonly taille: number;
  readonly gras: boolean;
  readonly x: number;
  readonly y: number;
  readonly largeur: number;
}

/** A symbol: its drawing and its top left corner, in printer dots from the page's corner. */
export interface CodePlace {
  readonly dessin: DessinCode;
  readonly x: number;
  readonly y: number;
}

export interface PageEtiquettes {
  readonly textes: readonly TextePlace[];
  readonly codes: readonly CodePlace[];
}

/** The text as it fits on one line `largeurPt` wide, shortened with an ellipsis when it does not. */
export function ajuster(texte: string, largeurPt: number, taille: number, gras: boolean): string {
  const mesure = (t: string) => mesureEstimee(t, gras) * taille;
  const propre = texte.replace(/\s+/g, ' ').trim();
  if (mesure(propre) <= largeurPt) return propre;
  const caracteres = [...propre];
  while (caracteres.length > 0 && mesure(`${caracteres.join('')}…`) > largeurPt) caracteres.pop();
  return `${caracteres.join('').trimEnd()}…`;
}

function etiquette(c: ContenuEtiquette, f: FormatPage, xMm: number, yMm: number): PageEtiquettes {
  const marge = mmEnPointsTete(f.margeMm);
  const x0 = mmEnPointsTete(xMm) + marge;
  const y0 = mmEnPointsTete(yMm) + marge;
  const largeur = mmEnPointsTete(f.celluleMm[0]) - 2 * marge;
  const hauteur = mmEnPointsTete(f.celluleMm[1]) - 2 * marge;
  const ecart = mmEnPointsTete(ECART_MM);
  const codes: CodePlace[] = [];
  const textes: TextePlace[] = [];

  // The Code 128 across the bottom, as wide a module as the label allows.
  const hauteurBarres = mmEnPointsTete(f.hauteurBarresMm);
  const modules = modulesCode128(c.code);
  const parModule = modules === null ? 0 : Math.min(BARRE_MODULE_MAX, Math.floor(largeur / modules));
  const haut = hauteur - hauteurBarres - ecart;
  if (parModule >= 1) {
    const barres = dessinCode128(c.code, parModule, hauteurBarres);
    if ('rectangles' in barres)
      codes.push({
        dessin: barres,
        x: x0 + Math.floor((largeur - barres.largeur) / 2),
        y: y0 + hauteur - hauteurBarres,
      });
  } else {
    const message =
      modules === null ? 'Code-barres impossible pour ce code' : 'Code trop long pour un code-barres';
    const largeurPt = pointsTeteEnPoints(largeur);
    textes.push({
      texte: ajuster(message, largeurPt, TAILLE_LIGNE, false),
      taille: TAILLE_LIGNE,
      gras: false,
      x: pointsTeteEnPoints(x0),
      y: pointsTeteEnPoints(y0 + hauteur - hauteurBarres),
      largeur: largeurPt,
    });
  }

  // The QR code at the top right, its side the height left above the bars.
  const qr = dessinQr(
    c.code,
    Math.max(1, Math.min(QR_MODULE_MAX, Math.floor(haut / coteQr(encoderQr(c.code))))),
  );
  codes.push({ dessin: qr, x: x0 + largeur - qr.largeur, y: y0 });

  // The lines of text at the top left, beside the QR code.
  const largeurTexte = pointsTeteEnPoints(largeur - qr.largeur - ecart);
  let y = pointsTeteEnPoints(y0);
  const lignes: [string, number, boolean][] = [
    [c.code, TAILLE_CODE, true],
    ...c.lignes.map((l): [string, number, boolean] => [l, TAILLE_LIGNE, false]),
  ];
  for (const [texte, taille, gras] of lignes) {
    if (y + taille * INTERLIGNE > pointsTeteEnPoints(y0 + haut)) break;
    textes.push({
      texte: ajuster(texte, largeurTexte, taille, gras),
      taille,
      gras,
      x: pointsTeteEnPoints(x0),
      y,
      largeur: largeurTexte,
    });
    y += taille * INTERLIGNE;
  }
  return { textes, codes };
}

/** `copies` labels (kept within bounds), on as many pages as the format needs. */
export function pagesEtiquettes(
  c: ContenuEtiquette,
  format: FormatEtiquette,
  copies: number,
): PageEtiquettes[] {
  const f = FORMATS_ETIQUETTE[format];
  const parPage = f.colonnes * f.rangees;
  const n = Math.max(COPIES_MIN, Math.min(COPIES_MAX, Math.floor(copies)));
  const pages: PageEtiquettes[] = [];
  for (let debut = 0; debut < n; debut += parPage) {
    const textes: TextePlace[] = [];
    const codes: CodePlace[] = [];
    for (let i = debut; i < Math.min(n, debut + parPage); i += 1) {
      const place = i - debut;
      const e = etiquette(
        c,
        f,
        (place % f.colonnes) * f.celluleMm[0],
        Math.floor(place / f.colonnes) * f.celluleMm[1],
      );
      textes.push(...e.textes);
      codes.push(...e.codes);
    }
    pages.push({ textes, codes });
  }
  return pages;
}
