// Labels as a PDF: the pages laid out by placementEtiquettes.ts, each text at its position and each
// code as canvas rectangles on the printer's dot grid.
import type { CanvasElement, Content, TDocumentDefinitions } from 'pdfmake/interfaces';
import { rectanglesCanvas } from '../codes/canvasCodes';
import { mmEnPoints } from '../bande/mesures';
import {
  FORMATS_ETIQUETTE,
  pagesEtiquettes,
  type ContenuEtiquette,
  type FormatEtiquette,
} from './placementEtiquettes';

export {
  ajuster,
  COPIES_MAX,
  COPIES_MIN,
  LIBELLES_FORMAT,
  lireCopies,
  MESSAGE_COPIES,
  type ContenuEtiquette,
  type FormatEtiquette,
} from './placementEtiquettes';

/** The label's PDF page description: `copies` labels, on as many pages as the format needs. */
export function definitionEtiquettes(
  c: ContenuEtiquette,
  format: FormatEtiquette,
  copies: number,
  titre: string,
): TDocumentDefinitions {
  const f = FORMATS_ETIQUETTE[format];
  const pages: Content[] = pagesEtiquettes(c, format, copies).map((page, p) => {
    const traits: CanvasElement[] = page.codes.flatMap((code) =>
      rectanglesCanvas(code.dessin, code.x, code.y),
    );
    const textes: Content[] = page.textes.map((t) => ({
      text: t.texte,
      fontSize: t.taille,
      bold: t.gras,
      lineHeight: 1,
      absolutePosition: { x: t.x, y: t.y },
    }));
    return {
      stack: [{ canvas: traits, absolutePosition: { x: 0, y: 0 } }, ...textes],
      ...(p > 0 ? { pageBreak: 'before' as const } : {}),
    };
  });
  return {
    info: { title: titre },
    pageSize: { width: mmEnPoints(f.pageMm[0]), height: mmEnPoints(f.pageMm[1]) },
    pageMargins: [0, 0, 0, 0],
    defaultStyle: { font: 'Roboto' },
    content: pages,
  };
}
