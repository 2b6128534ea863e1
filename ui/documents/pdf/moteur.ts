// Turns a static page description into PDF bytes with a loaded pdfmake, on whichever thread
// runs it (the document worker or the window). Descriptions cross to the worker by structured
// clone, so they carry no functions: a footer written with the page tokens below becomes the
// page-numbered footer function here.
import type { Content, TDocumentDefinitions, TFontDictionary } from 'pdfmake/interfaces';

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

/** What this code needs of pdfmake 0.2's browser build. */
export interface PdfMakeMinimal {
  createPdf(
    definition: TDocumentDefinitions,
    tableLayouts?: unknown,
    fonts?: TFontDictionary,
    vfs?: Record<string, string>,
  ): { getBase64(rappel: (base64: string) => void): void };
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

export function construirePdfBase64(
  pdfMake: PdfMakeMinimal,
  vfs: Record<string, string>,
  definition: TDocumentDefinitions,
): Promise<string> {
  return new Promise((resolve, reject) => {
    try {
      pdfMake.createPdf(avecPiedNumerote(definition), undefined, POLICES_ROBOTO, vfs).getBase64(resolve);
    } catch (e) {
      reject(e instanceof Error ? e : new Error(String(e)));
    }
  });
}

/** Loads pdfmake and its Roboto faces; the bundler puts them in a chunk of their own. */
export async function importerPdfMake(): Promise<{ pdfMake: PdfMakeMinimal; vfs: Record<string, string> }> {
  const [moduleMoteur, moduleVfs] = await Promise.all([
    import('pdfmake/build/pdfmake'),
    import('pdfmake/build/vfs_fonts'),
  ]);
  const pdfMake = (moduleMoteur.default ?? moduleMoteur) as unknown as PdfMakeMinimal;
  const brut = (moduleVfs.default ?? moduleVfs) as unknown as Record<string, unknown>;
  // Depending on the bundler the font file map is the module itself or sits under pdfMake.vfs.
  const vfs = (
    typeof brut['Roboto-Regular.ttf'] === 'string' ? brut : (brut.pdfMake as { vfs: unknown })?.vfs
  ) as Record<string, string>;
  if (!vfs || typeof vfs['Roboto-Regular.ttf'] !== 'string')
    throw new Error('Polices Roboto introuvables dans le module PDF.');
  return { pdfMake, vfs };
}
