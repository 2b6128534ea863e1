// Labels for a device left at the counter or an article on a shelf: a few lines of text, a QR code
// and a Code 128 of the same number, on one 62 × 29 mm label a page (a label printer's roll) or on
// an A4 sheet of 3 × 8 labels. Everything is placed at fixed positions on the printer's dot grid,
// codes in whole dots a module with their quiet zones; a text too long for its line is shortened
// with an ellipsis, since a label has no room to wrap.
import type { CanvasElement, Content, TDocumentDefinitions } from 'pdfmake/interfaces';
import { mesureEstimee } from '../largeurs';
import { rectanglesCanvas } from '../codes/canvasCodes';
import { coteQr, dessinCode128, dessinQr, modulesCode128 } from '../codes/dessinCodes';
import { encoderQr } from '../../domain/codes/qr';
import { mmEnPoints, mmEnPointsTete, pointsTeteEnPoints } from '../bande/mesures';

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

const FORMATS: Readonly<Record<FormatEtiquette, FormatPage>> = {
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

/** The text as it fits on one line `largeurPt` wide, shortened with an ellipsis when it does not. */
export function ajuster(texte: string, largeurPt: number, taille: number, gras: boolean): string {
  const mesure = (t: string) => mesureEstimee(t, gras) * taille;
  const propre = texte.replace(/\s+/g, ' ').trim();
  if (mesure(propre) <= largeurPt) return propre;
  const caracteres = [...propre];
  while (caracteres.length > 0 && mesure(`${caracteres.join('')}…`) > largeurPt) caracteres.pop();
  return `${caracteres.join('').trimEnd()}…`;
}

function etiquette(
  c: ContenuEtiquette,
  f: FormatPage,
  xMm: number,
  yMm: number,
): { textes: Content[]; traits: CanvasElement[] } {
  const marge = mmEnPointsTete(f.margeMm);
  const x0 = mmEnPointsTete(xMm) + marge;
  const y0 = mmEnPointsTete(yMm) + marge;
  const largeur = mmEnPointsTete(f.celluleMm[0]) - 2 * marge;
  const hauteur = mmEnPointsTete(f.celluleMm[1]) - 2 * marge;
  const ecart = mmEnPointsTete(ECART_MM);
  const traits: CanvasElement[] = [];
  const textes: Content[] = [];

  // The Code 128 across the bottom, as wide a module as the label allows.
  const hauteurBarres = mmEnPointsTete(f.hauteurBarresMm);
  const modules = modulesCode128(c.code);
  const parModule = modules === null ? 0 : Math.min(BARRE_MODULE_MAX, Math.floor(largeur / modules));
  const haut = hauteur - hauteurBarres - ecart;
  if (parModule >= 1) {
    const barres = dessinCode128(c.code, parModule, hauteurBarres);
    if ('rectangles' in barres) {
      const xb = x0 + Math.floor((largeur - barres.largeur) / 2);
      traits.push(...rectanglesCanvas(barres, xb, y0 + hauteur - hauteurBarres));
    }
  } else {
    const message =
      modules === null ? 'Code-barres impossible pour ce code' : 'Code trop long pour un code-barres';
    textes.push({
      text: ajuster(message, pointsTeteEnPoints(largeur), TAILLE_LIGNE, false),
      fontSize: TAILLE_LIGNE,
      absolutePosition: { x: pointsTeteEnPoints(x0), y: pointsTeteEnPoints(y0 + hauteur - hauteurBarres) },
    });
  }

  // The QR code at the top right, its side the height left above the bars.
  const qr = dessinQr(
    c.code,
    Math.max(1, Math.min(QR_MODULE_MAX, Math.floor(haut / coteQr(encoderQr(c.code))))),
  );
  traits.push(...rectanglesCanvas(qr, x0 + largeur - qr.largeur, y0));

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
      text: ajuster(texte, largeurTexte, taille, gras),
      fontSize: taille,
      bold: gras,
      lineHeight: 1,
      absolutePosition: { x: pointsTeteEnPoints(x0), y },
    });
    y += taille * INTERLIGNE;
  }
  return { textes, traits };
}

/** The label's PDF page description: `copies` labels, on as many pages as the format needs. */
export function definitionEtiquettes(
  c: ContenuEtiquette,
  format: FormatEtiquette,
  copies: number,
  titre: string,
): TDocumentDefinitions {
  const f = FORMATS[format];
  const parPage = f.colonnes * f.rangees;
  const n = Math.max(COPIES_MIN, Math.min(COPIES_MAX, Math.floor(copies)));
  const pages: Content[] = [];
  for (let debut = 0, p = 0; debut < n; debut += parPage, p += 1) {
    const textes: Content[] = [];
    const traits: CanvasElement[] = [];
    for (let i = debut; i < Math.min(n, debut + parPage); i += 1) {
      const place = i - debut;
      const e = etiquette(
        c,
        f,
        (place % f.colonnes) * f.celluleMm[0],
        Math.floor(place / f.colonnes) * f.celluleMm[1],
      );
      textes.push(...e.textes);
      traits.push(...e.traits);
    }
    pages.push({
      stack: [{ canvas: traits, absolutePosition: { x: 0, y: 0 } }, ...textes],
      ...(p > 0 ? { pageBreak: 'before' as const } : {}),
    });
  }
  return {
    info: { title: titre },
    pageSize: { width: mmEnPoints(f.pageMm[0]), height: mmEnPoints(f.pageMm[1]) },
    pageMargins: [0, 0, 0, 0],
    defaultStyle: { font: 'Roboto' },
    content: pages,
  };
}
