// The A4 page of every module document, drawn from its description: the navy and gold band, the
// three-column header with the business identity, the double rule, the upper-case title, the
// ruled table (header repeated on each page, rows never split), the signature block kept whole
// and the page-numbered footer. The description built here is plain data, so it can be handed
// to the document worker.
import { blocDroitEntete, niveauxImprimes, nonVide, texteSignature } from '../entete';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { Content, ContentTable, TableCell, TDocumentDefinitions } from 'pdfmake/interfaces';
import { formatA4, GEOMETRIE, REMBOURRAGE } from '../geometrie';
import type {
  AlignementEffectif,
  AlignementHorizontal,
  DescriptionDocument,
  Densite,
  Orientation,
} from '../types';
import { imageAffichee as imageDuProfil, type Visuel } from '../visuels';
import { estImagePdf } from './imagesPdf';
import { JETON_PAGE, JETON_PAGES, type RembourrageTableau } from './moteur';

export const COULEURS = Object.freeze({
  marine: '#1D3F91',
  or: '#E8A808',
  encre: '#111318',
  mentions: '#334155',
  secondaire: '#475569',
  discret: '#5A6070',
  gris: '#64748B',
  ligneAlternee: '#F8FAFC',
  totaux: '#E4E7EC',
});

const MARGE_BAS = 42;
const LARGEUR_LOGO = 108;
const LARGEUR_SIGNATURE = 240;

/** Text size of header, body and totals cells: smaller when many columns share the width. */
export function taillePoliceTableau(orientation: Orientation, colonnes: number): number {
  if (orientation === 'landscape') return colonnes >= 8 ? 8 : 8.5;
  return colonnes >= 6 ? 8.2 : 9;
}

/** Cell padding in points: landscape takes the density's value, portrait half a point less (at least 3.5). */
export function rembourragePdf(orientation: Orientation, densite: Densite): { h: number; v: number } {
  const r = REMBOURRAGE[densite];
  const h = orientation === 'landscape' ? r.pdfHorizontal : Math.max(3.5, r.pdfHorizontal - 0.5);
  return { h, v: r.pdfVertical };
}

/**
 * Extra cell margin [left, top, right, bottom] that stands in for vertical alignment, which the
 * PDF library does not have: `top` pushes space below the text, `bottom` above it.
 */
export function margeVerticale(a: Pick<AlignementEffectif, 'v' | 'pad'>): [number, number, number, number] {
  const c = a.pad === 'compact' ? 1.5 : a.pad === 'confort' ? 4 : 2.5;
  if (a.v === 'top') return [0, 0, 0, 2 * c];
  if (a.v === 'bottom') return [0, 2 * c, 0, 0];
  if (a.pad === 'confort') return [0, c, 0, c];
  return [0, 0, 0, 0];
}

/** A shown image the PDF library can read; any other is left out rather than failing the page. */
function imageAffichee(structure: ProfilStructure, visuel: Visuel): string | undefined {
  const donnees = imageDuProfil(structure, visuel);
  return donnees !== undefined && estImagePdf(donnees) ? donnees : undefined;
}

function bande(largeur: number): Content {
  const marine = Math.round(0.74 * largeur);
  return {
    canvas: [
      { type: 'rect', x: 0, y: 0, w: marine, h: 5, color: COULEURS.marine },
      { type: 'rect', x: marine, y: 0, w: largeur - marine, h: 5, color: COULEURS.or },
    ],
    margin: [0, 0, 0, 10],
  };
}

function entete(desc: DescriptionDocument): Content {
  const s = desc.structure;
  const niveaux = niveauxImprimes(s);
  const logo = imageAffichee(s, 'logo');
  const droite = blocDroitEntete(desc);
  return {
    columns: [
      {
        width: '*',
        stack: [String(s.nomOrganisme ?? ''), ...niveaux].filter(nonVide).map((t) => ({ text: t })),
        fontSize: 9.5,
        bold: true,
        color: COULEURS.marine,
      },
      {
        width: LARGEUR_LOGO,
        stack: logo ? [{ image: logo, fit: [96, 54], alignment: 'center' }] : [],
      },
      {
        width: '*',
        stack: droite.map((t) => ({ text: t })),
        alignment: 'right',
        fontSize: 8.5,
        color: COULEURS.mentions,
      },
    ],
    columnGap: 10,
    margin: [0, 0, 0, 10],
  };
}

function doubleFilet(largeur: number): Content {
  return {
    canvas: [
      { type: 'line', x1: 0, y1: 0, x2: largeur, y2: 0, lineWidth: 1.5, lineColor: COULEURS.marine },
      { type: 'line', x1: 0, y1: 3, x2: largeur, y2: 3, lineWidth: 0.8, lineColor: COULEURS.or },
    ],
    margin: [0, 0, 0, 14],
  };
}

function tableau(desc: DescriptionDocument, orientation: Orientation): Content {
  const n = desc.entetes.length;
  const colonne = (i: number): AlignementHorizontal => desc.alignements?.[i] ?? 'left';
  const largeurs =
    desc.largeursColonnes && desc.largeursColonnes.length === n
      ? [...desc.largeursColonnes]
      : Array(n).fill('*');
  const rembourrage = rembourragePdf(orientation, desc.densiteTableau ?? 'normal');

  const ligneEntete: TableCell[] = desc.entetes.map((texte, i) => {
    const a = desc.alignementsEntetes?.[i];
    return {
      text: texte,
      bold: true,
      color: '#FFFFFF',
      fillColor: COULEURS.marine,
      alignment: a?.h ?? colonne(i),
      ...(a ? { margin: margeVerticale(a) } : {}),
    };
  });
  const corps: TableCell[][] = desc.lignes.map((ligne, r) =>
    Array.from({ length: n }, (_, i) => {
      const a = desc.alignementsCellules?.[r]?.[i];
      return {
        text: ligne[i] ?? '',
        alignment: a?.h ?? colonne(i),
        ...(r % 2 === 1 ? { fillColor: COULEURS.ligneAlternee } : {}),
        ...(a ? { margin: margeVerticale(a) } : {}),
      };
    }),
  );
  const totaux: TableCell[][] = desc.ligneTotaux
    ? [
        Array.from({ length: n }, (_, i) => ({
          text: desc.ligneTotaux?.[i] ?? '',
          bold: true,
          fillColor: COULEURS.totaux,
          alignment: colonne(i),
        })),
      ]
    : [];

  const noeud: ContentTable & RembourrageTableau = {
    table: { headerRows: 1, dontBreakRows: true, widths: largeurs, body: [ligneEntete, ...corps, ...totaux] },
    layout: 'tableauDocument',
    fontSize: taillePoliceTableau(orientation, n),
    rembourrageH: rembourrage.h,
    rembourrageV: rembourrage.v,
  };
  return noeud;
}

function blocSignature(desc: DescriptionDocument): Content {
  const s = desc.structure;
  const { ville, fonction, nom } = texteSignature(s);
  const signature = imageAffichee(s, 'signature');
  const cachet = imageAffichee(s, 'cachet');
  const pile: Content[] = [
    {
      text: `Fait à ${ville}, le ${desc.dateDocument}`,
      fontSize: 8.5,
      color: COULEURS.secondaire,
      margin: [0, 0, 0, 5],
    },
    { text: fonction, bold: true, fontSize: 10, margin: [0, 0, 0, 8] },
  ];
  if (signature || cachet) {
    // An image column as wide as the fitted image, so that the pair sits centred between spacers.
    const images = [
      ...(signature ? [{ image: signature, fit: [105, 64] }] : []),
      ...(cachet ? [{ image: cachet, fit: [72, 72] }] : []),
    ].map((image) => ({ width: 'auto', ...image }) as unknown as Content);
    pile.push({
      columns: [{ width: '*', text: '' }, ...images, { width: '*', text: '' }],
      columnGap: 8,
      margin: [-8, 2, -8, 6],
    });
    pile.push({ text: 'Signature importée', fontSize: 7, italics: true, color: COULEURS.gris });
  } else {
    pile.push({ text: 'Signature et cachet', fontSize: 8, color: COULEURS.discret, margin: [0, 18, 0, 32] });
  }
  if (nom !== '') pile.push({ text: nom, bold: true, fontSize: 10, color: COULEURS.marine });
  return {
    stack: [
      {
        columns: [
          { width: '*', text: '' },
          { width: LARGEUR_SIGNATURE, stack: pile, alignment: 'center' },
        ],
      },
    ],
    unbreakable: true,
    margin: [0, 22, 0, 0],
  };
}

/** The page description handed to the PDF library, as plain data. */
export function definitionPdf(desc: DescriptionDocument): TDocumentDefinitions {
  const orientation: Orientation = desc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const g = GEOMETRIE[orientation];
  const contenu: Content[] = [
    bande(g.largeurUtile),
    entete(desc),
    doubleFilet(g.largeurUtile),
    {
      text: desc.titre.toLocaleUpperCase('fr-FR'),
      alignment: 'center',
      fontSize: 13.5,
      bold: true,
      color: COULEURS.encre,
      margin: [0, 0, 0, 12],
    },
    tableau(desc, orientation),
  ];
  if (desc.signable) contenu.push(blocSignature(desc));
  return {
    info: { title: desc.titre, creator: String(desc.structure.nomOrganisme ?? '') },
    pageSize: 'A4',
    pageOrientation: orientation,
    pageMargins: [g.marge, g.marge, g.marge, MARGE_BAS],
    defaultStyle: { font: 'Roboto', fontSize: g.taillePolice, color: COULEURS.encre },
    content: contenu,
    footer: {
      columns: [
        { width: '*', text: '' },
        {
          width: 'auto',
          text: `${formatA4(orientation)} · Page ${JETON_PAGE} sur ${JETON_PAGES}`,
          alignment: 'right',
        },
      ],
      margin: [g.marge, 8, g.marge, 16],
      fontSize: 7.5,
      color: COULEURS.discret,
    },
  };
}
