// Renders a document description as a PDF file. The page description is drawn in the document
// worker from the document description itself, which is smaller to copy across than the page.
import type { DescriptionDocument } from '../types';
import { creerPdfDocumentBase64 } from './chargeur';
import { imagesPourPdf } from './imagesPdf';

export { definitionPdf, margeVerticale, rembourragePdf, taillePoliceTableau } from './pagePdf';

/** The document as a PDF file, in base64. */
export async function rendrePdf(desc: DescriptionDocument): Promise<string> {
  // Copying a long document to the worker gets a task of its own, apart from the assembly that
  // the caller has just run, so that neither holds the window for long.
  await new Promise((suite) => setTimeout(suite, 0));
  return creerPdfDocumentBase64({ ...desc, structure: await imagesPourPdf(desc.structure) });
}
