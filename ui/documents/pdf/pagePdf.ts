// The A4 page of every module document, drawn from its description: the navy and gold band, the
// three-column header with the business identity, the double rule, the upper-case title, the
// ruled table (header repeated on each page, rows never split), the signature block kept whole
// and the page-numbered footer. The description built here is plain data, so it can be handed
// to the document worker.
import { blocDroitEntete, niveauxImprimes, nonVide, texteSignature } from '../enteteDocument';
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
import { avecCoupures, largeursTableau, mesureEstimee, type Mesure } from '../largeurs';
import { JETON_PAGE, JETON_PAGES, type RembourrageTableau } from './moteur';
import type { PolicesPdf } from './polices';
import { contenuAnnexes } from './annexesPdf';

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
const LARGEUR_SIGNATURE_CLIENT = 180;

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

/** A text given break points wherever a word is wider than `largeur` at that size. */
function ajuste(
  polices: PolicesPdf | undefined,
  texte: string,
  largeur: number,
  taille: number,
  gras = false,
): string {
  const propre = polices ? polices.nettoyer(texte) : texte;
  return avecCoupures(propre, largeur, mesureTableau(polices, taille), gras);
}

function entete(desc: DescriptionDocument, largeur: number, polices: PolicesPdf | undefined): Content {
  const s = desc.structure;
  const niveaux = niveauxImprimes(s);
  const logo = imageAffichee(s, 'logo');
  const droite = blocDroitEntete(desc);
  // Fixed widths: a long unbroken word must not widen a column past the page.
  const cote = (largeur - LARGEUR_LOGO - 20) / 2;
  return {
    columns: [
      {
        width: cote,
        stack: [String(s.nomOrganisme ?? ''), ...niveaux]
          .filter(nonVide)
          .map((t) => ({ text: ajuste(polices, t, cote, 9.5, true) })),
        fontSize: 9.5,
        bold: true,
        color: COULEURS.marine,
      },
      {
        width: LARGEUR_LOGO,
        stack: logo ? [{ image: logo, fit: [96, 54], alignment: 'center' }] : [],
      },
      {
        width: cote,
        stack: droite.map((t) => ({ text: ajuste(polices, t, cote, 8.5) })),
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

/** Table lines: 0.9 points for the frame, 0.65 inside (the `tableauDocument` layout). */
const TRAIT_CADRE = 0.9;
const TRAIT_INTERIEUR = 0.65;
/** Rows kept with the totals and the signature block when those would go alone to a new page. */
export const LIGNES_GARDEES_AVEC_SIGNATURE = 2;
/** Least height of a blank form's row: room to write by hand (10 mm). */
export const HAUTEUR_LIGNE_MANUSCRITE = 28.35;

/** How the layout measures a text: the embedded faces when loaded, an estimate otherwise. */
function mesureTableau(polices: PolicesPdf | undefined, taille: number): Mesure {
  return polices
    ? (texte, gras) => polices.mesure(polices.nettoyer(texte), gras, taille)
    : (texte, gras) => mesureEstimee(texte, gras) * taille;
}

interface TableauPrepare {
  readonly largeurs: number[];
  readonly entete: TableCell[];
  readonly corps: TableCell[][];
  readonly totaux: TableCell[][];
  readonly taille: number;
  readonly rembourrage: { h: number; v: number };
}

function preparerTableau(
  desc: DescriptionDocument,
  orientation: Orientation,
  polices: PolicesPdf | undefined,
): TableauPrepare {
  const n = desc.entetes.length;
  const colonne = (i: number): AlignementHorizontal => desc.alignements?.[i] ?? 'left';
  const rembourrage = rembourragePdf(orientation, desc.densiteTableau ?? 'normal');
  const taille = taillePoliceTableau(orientation, n);
  const propre = (t: string) => (polices ? polices.nettoyer(t) : t);
  const entetes = desc.entetes.map(propre);
  const lignes = desc.lignes.map((l) => Array.from({ length: n }, (_, i) => propre(l[i] ?? '')));
  const ligneTotaux = desc.ligneTotaux?.map(propre);
  // The content width: the page's usable width less every cell's padding and every line.
  const disponible =
    GEOMETRIE[orientation].largeurUtile -
    n * 2 * rembourrage.h -
    2 * TRAIT_CADRE -
    Math.max(0, n - 1) * TRAIT_INTERIEUR -
    0.5;
  const mesure = mesureTableau(polices, taille);
  // A form filled in by hand shares the width equally: every field needs room to write.
  const largeurs = desc.lignesManuscrites
    ? entetes.map(() => disponible / n)
    : largeursTableau(
        { entetes, lignes, ligneTotaux, largeursColonnes: desc.largeursColonnes },
        disponible,
        mesure,
      );
  const coupe = (texte: string, i: number, gras = false) => avecCoupures(texte, largeurs[i], mesure, gras);

  const entete: TableCell[] = entetes.map((texte, i) => {
    const a = desc.alignementsEntetes?.[i];
    return {
      text: coupe(texte, i, true),
      bold: true,
      color: '#FFFFFF',
      fillColor: COULEURS.marine,
      alignment: a?.h ?? colonne(i),
      ...(a ? { margin: margeVerticale(a) } : {}),
    };
  });
  const corps: TableCell[][] = lignes.map((ligne, r) =>
    ligne.map((texte, i) => {
      const a = desc.alignementsCellules?.[r]?.[i];
      return {
        text: coupe(texte, i),
        alignment: a?.h ?? colonne(i),
        ...(r % 2 === 1 ? { fillColor: COULEURS.ligneAlternee } : {}),
        ...(a ? { margin: margeVerticale(a) } : {}),
      };
    }),
  );
  const totaux: TableCell[][] = ligneTotaux
    ? [
        Array.from({ length: n }, (_, i) => ({
          text: coupe(ligneTotaux[i] ?? '', i, true),
          bold: true,
          fillColor: COULEURS.totaux,
          alignment: colonne(i),
        })),
      ]
    : [];
  return { largeurs, entete, corps, totaux, taille, rembourrage };
}

function noeudTableau(
  t: TableauPrepare,
  lignes: TableCell[][],
  hauteurs?: (number | 'auto')[],
): ContentTable & RembourrageTableau {
  return {
    table: {
      headerRows: 1,
      dontBreakRows: true,
      widths: t.largeurs,
      body: [t.entete, ...lignes],
      ...(hauteurs ? { heights: ['auto', ...hauteurs] } : {}),
    },
    layout: 'tableauDocument',
    fontSize: t.taille,
    rembourrageH: t.rembourrage.h,
    rembourrageV: t.rembourrage.v,
  };
}

/** Lines a header cell takes at its column's width, roughly: for the blank form's row height. */
function lignesEntete(
  t: TableauPrepare,
  entetes: readonly string[],
  polices: PolicesPdf | undefined,
): number {
  const mesure = mesureTableau(polices, t.taille);
  return Math.max(
    1,
    ...entetes.map((e, i) => Math.ceil((mesure(e, true) * 1.1) / Math.max(1, t.largeurs[i])) + 1),
  );
}

/**
 * Height of each row's content in a blank entry form: at least 10 mm to write in, and as tall as the page
 * allows so the form fills it. The space above the table is estimated generously, so the form
 * stays on one page.
 */
function hauteurLigneManuscrite(
  desc: DescriptionDocument,
  orientation: Orientation,
  t: TableauPrepare,
  polices: PolicesPdf | undefined,
): number {
  const g = GEOMETRIE[orientation];
  const s = desc.structure;
  const lignesGauche = [String(s.nomOrganisme ?? ''), ...niveauxImprimes(s)].filter(nonVide).length;
  const lignesDroite = blocDroitEntete(desc).length;
  const logo = imageAffichee(s, 'logo') ? 54 : 0;
  const entete = Math.max(lignesGauche * 9.5 * 1.25, lignesDroite * 8.5 * 1.25, logo);
  const dessus = 15 + entete + 10 + 18 + 13.5 * 1.25 * 2 + 12;
  const ligneTitre = lignesEntete(t, desc.entetes, polices) * t.taille * 1.25 + 2 * t.rembourrage.v;
  const reste = g.hauteurPage - g.marge - MARGE_BAS - dessus - ligneTitre - 24;
  const lignes = Math.max(1, desc.lignes.length);
  const hauteur = Math.max(HAUTEUR_LIGNE_MANUSCRITE, Math.floor((reste / lignes) * 10) / 10);
  // The library adds the cell padding to the height it is given.
  return hauteur - 2 * t.rembourrage.v;
}

export interface OptionsPagePdf {
  /** The embedded faces, to share the columns by real widths and clean undrawable characters. */
  readonly polices?: PolicesPdf;
  /**
   * Set when a first layout showed the signature block alone on its page: the last rows and the
   * totals then go with it.
   */
  readonly garderQueueAvecSignature?: boolean;
  /** Told, during layout, whether the signature block starts a page without any of the table. */
  readonly sonde?: { signatureSeule: boolean };
}

function contenuTableau(desc: DescriptionDocument, orientation: Orientation, o: OptionsPagePdf): Content[] {
  const t = preparerTableau(desc, orientation, o.polices);
  if (desc.lignesManuscrites) {
    const h = hauteurLigneManuscrite(desc, orientation, t, o.polices);
    return [
      noeudTableau(
        t,
        [...t.corps, ...t.totaux],
        [...t.corps, ...t.totaux].map(() => h),
      ),
    ];
  }
  const annexes = contenuAnnexes(desc, t.taille, o.polices);
  if (!desc.signable) return [noeudTableau(t, [...t.corps, ...t.totaux]), ...annexes];
  if (!o.garderQueueAvecSignature) {
    const marque: Content = { ...noeudTableau(t, [...t.corps, ...t.totaux]), id: ID_TABLEAU } as Content;
    return [marque, ...annexes, blocSignature(desc, o.polices)];
  }
  const coupe = Math.max(0, t.corps.length - LIGNES_GARDEES_AVEC_SIGNATURE);
  const tete = t.corps.slice(0, coupe);
  const queue = [...t.corps.slice(coupe), ...t.totaux];
  return [
    ...(tete.length > 0 ? [noeudTableau(t, tete)] : []),
    // The header row starts the new page over the kept rows, as on every page the table runs onto.
    { stack: [noeudTableau(t, queue), ...annexes, blocSignature(desc, o.polices)], unbreakable: true },
  ];
}

const ID_TABLEAU = 'tableau-document';
const ID_SIGNATURE = 'bloc-signature';

/** The client's signature, on the left of the signature block, under its label. */
function blocSignatureClient(image: string): Content {
  return {
    width: '*',
    stack: [
      { text: 'Signature du client', bold: true, fontSize: 10, margin: [0, 0, 0, 8] },
      { image, fit: [LARGEUR_SIGNATURE_CLIENT, 64] },
    ],
  } as Content;
}

function blocSignature(desc: DescriptionDocument, polices: PolicesPdf | undefined): Content {
  const s = desc.structure;
  const texte = texteSignature(s);
  const ville = ajuste(polices, texte.ville, LARGEUR_SIGNATURE, 8.5);
  const fonction = ajuste(polices, texte.fonction, LARGEUR_SIGNATURE, 10, true);
  const nom = ajuste(polices, texte.nom, LARGEUR_SIGNATURE, 10, true);
  const signature = imageAffichee(s, 'signature');
  const cachet = imageAffichee(s, 'cachet');
  const pile: Content[] = [
    {
      text: `Fait à ${ville}, le ${desc.dateDocument}`,
      id: ID_SIGNATURE,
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
  const client = desc.signatureClient && estImagePdf(desc.signatureClient) ? desc.signatureClient : undefined;
  return {
    stack: [
      {
        columns: [
          client ? blocSignatureClient(client) : { width: '*', text: '' },
          { width: LARGEUR_SIGNATURE, stack: pile, alignment: 'center' },
        ],
      },
    ],
    unbreakable: true,
    margin: [0, 22, 0, 0],
  };
}

/** The page description handed to the PDF library, as plain data. */
export function definitionPdf(desc: DescriptionDocument, options: OptionsPagePdf = {}): TDocumentDefinitions {
  const orientation: Orientation = desc.orientation === 'landscape' ? 'landscape' : 'portrait';
  const g = GEOMETRIE[orientation];
  const contenu: Content[] = [
    bande(g.largeurUtile),
    entete(desc, g.largeurUtile, options.polices),
    doubleFilet(g.largeurUtile),
    {
      text: ajuste(options.polices, desc.titre.toLocaleUpperCase('fr-FR'), g.largeurUtile, 13.5, true),
      alignment: 'center',
      fontSize: 13.5,
      bold: true,
      color: COULEURS.encre,
      margin: [0, 0, 0, 12],
    },
    ...contenuTableau(desc, orientation, options),
  ];
  const { sonde } = options;
  let pagesTableau: number[] = [];
  return {
    ...(sonde
      ? {
          pageBreakBefore: (noeud: { id?: string; pageNumbers: number[] }) => {
            if (noeud.id === ID_TABLEAU) pagesTableau = noeud.pageNumbers;
            if (noeud.id === ID_SIGNATURE)
              sonde.signatureSeule = !pagesTableau.includes(noeud.pageNumbers[0]);
            return false;
          },
        }
      : {}),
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
