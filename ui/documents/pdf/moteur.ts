// Turns a static page description into PDF bytes with a loaded pdfmake, on whichever thread
// runs it (the document worker or the window). Descriptions cross to the worker by structured
// clone, so they carry no functions: a footer written with the page tokens below becomes the
// page-numbered footer function here.
import type { Content, CustomTableLayout, TDocumentDefinitions, TFontDictionary } from 'pdfmake/interfaces';
import { nettoyerTextes, policesDepuisVfs, type PolicesPdf } from './polices';

/** Replaced by the page number in a footer. */
export const JETON_PAGE = '{{page}}';
/** Replaced by the page count in a footer. */
export const JETON_PAGES = '{{pages}}';

export const POLICES_ROBOTO: TFontDictionary = {
  Roboto: {
    normal: 'Roboto-Regular.ttf',
    bold: 'Roboto-Medium.ttf',
    italics: 'Roboto-Italic.ttf',
    bolditalics: 'Roboto-MediumItalic.ttf',
  },
};

/** Colours of the ruled tables. */
const TRAIT_BORD = '#64748B';
const TRAIT_INTERIEUR = '#94A3B8';

/**
 * A table node drawn with the `tableauDocument` layout says its cell padding here, since a
 * layout sent to the worker cannot be a function of its own.
 */
export interface RembourrageTableau {
  readonly rembourrageH?: number;
  readonly rembourrageV?: number;
}

interface NoeudTableau extends RembourrageTableau {
  readonly table: { readonly body: readonly unknown[]; readonly widths?: unknown };
}

const nombreColonnes = (n: NoeudTableau): number =>
  Array.isArray(n.table.widths) ? n.table.widths.length : ((n.table.body[0] as unknown[])?.length ?? 0);

/**
 * Named table layouts, usable by name in a static description. `tableauDocument`: 0.9-point
 * outer frame and line under the header, 0.65-point inner lines; outer edges darker.
 */
export const DISPOSITIONS_TABLEAUX: Record<string, CustomTableLayout> = {
  tableauDocument: {
    hLineWidth: (i, noeud) => (i === 0 || i === 1 || i === noeud.table.body.length ? 0.9 : 0.65),
    vLineWidth: (i, noeud) => (i === 0 || i === nombreColonnes(noeud as NoeudTableau) ? 0.9 : 0.65),
    hLineColor: (i, noeud) => (i === 0 || i === noeud.table.body.length ? TRAIT_BORD : TRAIT_INTERIEUR),
    vLineColor: (i, noeud) =>
      i === 0 || i === nombreColonnes(noeud as NoeudTableau) ? TRAIT_BORD : TRAIT_INTERIEUR,
    paddingLeft: (_i, noeud) => (noeud as NoeudTableau).rembourrageH ?? 5,
    paddingRight: (_i, noeud) => (noeud as NoeudTableau).rembourrageH ?? 5,
    paddingTop: (_i, noeud) => (noeud as NoeudTableau).rembourrageV ?? 4.8,
    paddingBottom: (_i, noeud) => (noeud as NoeudTableau).rembourrageV ?? 4.8,
  },
};

/** A finished PDFKit document as pdfmake 0.2 hands it over. */
interface DocumentPdfKit {
  readonly __pdfkit?: never;
}

/**
 * What this code needs of pdfmake 0.2's browser build. Its public `getBase64` builds the document
 * inside a promise callback and swallows a throw there (the caller would wait forever), so the
 * document is created synchronously, where a faulty description throws to us, then flushed.
 */
export interface PdfMakeMinimal {
  createPdf(
    definition: TDocumentDefinitions,
    tableLayouts?: Record<string, CustomTableLayout>,
    fonts?: TFontDictionary,
    vfs?: Record<string, string>,
  ): {
    _createDoc(options: object): DocumentPdfKit;
    _flushDoc(doc: DocumentPdfKit, rappel: (tampon: { toString(codage: 'base64'): string }) => void): void;
  };
}

function remplacerJetons(x: unknown, page: number, pages: number): unknown {
  if (typeof x === 'string')
    return x.split(JETON_PAGES).join(String(pages)).split(JETON_PAGE).join(String(page));
  if (Array.isArray(x)) return x.map((e) => remplacerJetons(e, page, pages));
  if (typeof x === 'object' && x !== null) {
    const copie: Record<string, unknown> = {};
    for (const [cle, valeur] of Object.entries(x)) copie[cle] = remplacerJetons(valeur, page, pages);
    return copie;
  }
  return x;
}

/** The definition with a static footer turned into a function of the page number and count. */
export function avecPiedNumerote(definition: TDocumentDefinitions): TDocumentDefinitions {
  const pied = definition.footer;
  if (pied === undefined || typeof pied === 'function') return definition;
  return {
    ...definition,
    footer: (page: number, pages: number) => remplacerJetons(pied, page, pages) as Content,
  };
}

/** pdfmake, its font files and what the layout reads of the faces, loaded together once. */
export interface MoteurPdf {
  readonly pdfMake: PdfMakeMinimal;
  readonly vfs: Record<string, string>;
  readonly polices: PolicesPdf;
}

interface PdfCree {
  readonly pdf: ReturnType<PdfMakeMinimal['createPdf']>;
  readonly document: DocumentPdfKit;
}

/** Lays the document out at once (a faulty description throws here), texts cleaned for the faces. */
export function creerDocumentPdf(moteur: MoteurPdf, definition: TDocumentDefinitions): PdfCree {
  // pdfmake rewrites the font table it is given: hand it a copy.
  const polices = JSON.parse(JSON.stringify(POLICES_ROBOTO)) as TFontDictionary;
  const propre = nettoyerTextes(avecPiedNumerote(definition), moteur.polices);
  const pdf = moteur.pdfMake.createPdf(propre, DISPOSITIONS_TABLEAUX, polices, moteur.vfs);
  return { pdf, document: pdf._createDoc({}) };
}

/** The laid-out document's bytes, in base64. */
export function base64Document({ pdf, document }: PdfCree): Promise<string> {
  return new Promise((resolve) => pdf._flushDoc(document, (tampon) => resolve(tampon.toString('base64'))));
}

export async function construirePdfBase64(
  moteur: MoteurPdf,
  definition: TDocumentDefinitions,
): Promise<string> {
  return base64Document(creerDocumentPdf(moteur, definition));
}

/**
 * The engine from where pdfmake's browser build and its font file put themselves once run as
 * plain scripts: `pdfMake` and the font map `vfs` on the global object (window or worker).
 */
export function moteurDepuisPortee(portee: Record<string, unknown>): MoteurPdf {
  return moteurDepuisModules(portee.pdfMake, portee.vfs);
}

/** The engine from pdfmake's two modules, as a bundler or Node hands them over. */
export function moteurDepuisModules(moduleMoteur: unknown, moduleVfs: unknown): MoteurPdf {
  const m = moduleMoteur as { default?: unknown } | undefined;
  const pdfMake = (m?.default ?? m) as PdfMakeMinimal | undefined;
  if (!pdfMake || typeof pdfMake.createPdf !== 'function') throw new Error('Module PDF introuvable.');
  const brut = ((moduleVfs as { default?: unknown })?.default ?? moduleVfs) as
    Record<string, unknown> | undefined;
  // Depending on how it was loaded the font file map is the module itself or sits under pdfMake.vfs.
  const vfs = (
    typeof brut?.['Roboto-Regular.ttf'] === 'string'
      ? brut
      : (brut?.pdfMake as { vfs: unknown } | undefined)?.vfs
  ) as Record<string, string> | undefined;
  if (!vfs || typeof vfs['Roboto-Regular.ttf'] !== 'string')
    throw new Error('Polices Roboto introuvables dans le module PDF.');
  return { pdfMake, vfs, polices: policesDepuisVfs(vfs) };
}
