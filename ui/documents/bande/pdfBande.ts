// The receipt-width document as a pdfmake page: as wide as the paper, as high as its content, the
// text kept inside the printable width (long words get break points measured at the text's size),
// rules and codes drawn as vectors, codes on the head's dot grid.
import type { Content, TDocumentDefinitions } from 'pdfmake/interfaces';
import { avecCoupures, mesureEstimee } from '../largeurs';
import { coteQr, dessinQr } from '../codes/dessinCodes';
import { rectanglesCanvas } from '../codes/canvasCodes';
import { encoderQr } from '../../domain/codes/qr';
import { mmEnPoints, mmEnPointsTete, pointsTeteEnPoints } from './mesures';
import {
  GEOMETRIE_BANDE,
  type BlocBande,
  type ContenuBande,
  type LargeurPapier,
  type LigneValeur,
} from './types';

/** Paper above the first line and below the last, in millimetres. */
const MARGE_VERTICALE_MM = 4;
/** A label takes this share of a line, its value the rest. */
const PART_LIBELLE = 0.42;
const ECART_COLONNES_PT = 4;
/** The QR code's largest side, quiet zone included, and its dots a module at most and at least. */
const QR_COTE_MAX_MM = 22;
const QR_MODULE_MAX = 5;
const QR_MODULE_MIN = 2;

interface Cadre {
  readonly largeurPt: number;
  /** The left margin in whole dots, so that codes drawn from it sit on the dot grid. */
  readonly margeGauchePoints: number;
  readonly largeurImprimablePoints: number;
  readonly taille: number;
}

function cadre(largeur: LargeurPapier): Cadre {
  const g = GEOMETRIE_BANDE[largeur];
  const papier = mmEnPointsTete(g.papierMm);
  const imprimable = mmEnPointsTete(g.imprimableMm);
  const marge = Math.ceil((papier - imprimable) / 2);
  return {
    largeurPt: mmEnPoints(g.papierMm),
    margeGauchePoints: marge,
    largeurImprimablePoints: papier - 2 * marge,
    taille: g.taillePolice,
  };
}

const largeurUtilePt = (c: Cadre) => pointsTeteEnPoints(c.largeurImprimablePoints);

/** The text with break points in every word wider than `largeurPt` at `taille` points. */
function coupe(texte: string, largeurPt: number, taille: number, gras = false): string {
  return avecCoupures(texte, largeurPt, (t, g) => mesureEstimee(t, g) * taille, gras);
}

function trait(c: Cadre, epaisseur = 0.6, tirets = false): Content {
  return {
    canvas: [
      {
        type: 'line',
        x1: 0,
        y1: 0,
        x2: largeurUtilePt(c),
        y2: 0,
        lineWidth: epaisseur,
        ...(tirets ? { dash: { length: 2, space: 2 } } : {}),
      },
    ],
    margin: [0, 3, 0, 3],
  };
}

function lignesValeurs(c: Cadre, lignes: readonly LigneValeur[], gras: boolean, taille: number): Content[] {
  const utile = largeurUtilePt(c) - ECART_COLONNES_PT;
  const gauche = utile * PART_LIBELLE;
  const droite = utile - gauche;
  return lignes.map((l) => ({
    columns: [
      { width: gauche, text: coupe(l.libelle, gauche, taille, gras), bold: gras },
      { width: droite, text: coupe(l.valeur, droite, taille, true), bold: true, alignment: 'right' },
    ],
    columnGap: ECART_COLONNES_PT,
    fontSize: taille,
    margin: [0, 0.8, 0, 0.8],
  }));
}

function blocQr(c: Cadre, texte: string): Content {
  const modules = coteQr(encoderQr(texte));
  const parModule = Math.max(
    QR_MODULE_MIN,
    Math.min(QR_MODULE_MAX, Math.floor(mmEnPointsTete(QR_COTE_MAX_MM) / modules)),
  );
  const dessin = dessinQr(texte, parModule);
  const x0 = Math.floor((c.largeurImprimablePoints - dessin.largeur) / 2);
  return { canvas: rectanglesCanvas(dessin, x0, 0), margin: [0, 2, 0, 2] };
}

function contenuBloc(c: Cadre, b: BlocBande): Content[] {
  const utile = largeurUtilePt(c);
  switch (b.type) {
    case 'titre':
      return [
        {
          text: coupe(b.texte, utile, c.taille + 3, true),
          bold: true,
          fontSize: c.taille + 3,
          alignment: 'center',
        },
        ...(b.sousTitres ?? []).map((t): Content => ({
          text: coupe(t, utile, c.taille),
          fontSize: c.taille,
          alignment: 'center',
        })),
      ];
    case 'lignes':
      return lignesValeurs(c, b.lignes, false, c.taille);
    case 'totaux': {
      const avant = b.lignes.slice(0, -1);
      const dernier = b.lignes.slice(-1);
      return [
        trait(c),
        ...lignesValeurs(c, avant, false, c.taille),
        ...lignesValeurs(c, dernier, true, c.taille + 2),
        trait(c),
      ];
    }
    case 'texte':
      return [
        {
          text: coupe(b.texte, utile, c.taille, b.gras === true),
          bold: b.gras === true,
          fontSize: c.taille,
          alignment: b.centre ? 'center' : 'left',
          margin: [0, 1, 0, 1],
        },
      ];
    case 'image':
      return [
        {
          image: b.donnees,
          fit: [utile, mmEnPoints(b.hauteurMaxMm)],
          alignment: 'center',
          margin: [0, 0, 0, 2],
        },
      ];
    case 'qr':
      return [blocQr(c, b.texte)];
    case 'separateur':
      return [trait(c, 0.5, true)];
  }
}

/** The pdfmake page of the content at that paper width, its height fitted to the content. */
export function definitionBande(contenu: ContenuBande, largeur: LargeurPapier): TDocumentDefinitions {
  const c = cadre(largeur);
  const gauche = pointsTeteEnPoints(c.margeGauchePoints);
  const droite = c.largeurPt - gauche - largeurUtilePt(c);
  const vertical = mmEnPoints(MARGE_VERTICALE_MM);
  return {
    info: { title: contenu.titre },
    pageSize: { width: c.largeurPt, height: 'auto' },
    pageMargins: [gauche, vertical, droite, vertical],
    defaultStyle: { font: 'Roboto', fontSize: c.taille, lineHeight: 1.15 },
    content: contenu.blocs.flatMap((b) => contenuBloc(c, b)),
  };
}
