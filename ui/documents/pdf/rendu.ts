// Renders a document description as a PDF file. The page description is drawn in the document
// worker from the document description itself, which is smaller to copy across than the page.
import type { DescriptionDocument } from '../types';
import { creerPdfDocumentBase64 } from './chargeur';

export { definitionPdf, margeVerticale, rembourragePdf, taillePoliceTableau } from './pagePdf';

/** The document as a PDF file, in base64. */
export function rendrePdf(desc: DescriptionDocument): Promise<string> {
  return creerPdfDocumentBase64(desc);
}
