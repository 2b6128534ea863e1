// A module document made into a PDF where it is rendered (the document worker or the window):
// its page drawn from the description with the embedded faces' widths, laid out, and laid out a
// second time when the signature block went alone onto a new page, so that the last rows and the
// totals go with it.
import type { DescriptionDocument } from '../types';
import { base64Document, creerDocumentPdf, type MoteurPdf } from './moteur';
import { definitionPdf } from './pagePdf';

export async function documentPdfBase64(moteur: MoteurPdf, desc: DescriptionDocument): Promise<string> {
  const sonde = { signatureSeule: false };
  const premier = creerDocumentPdf(moteur, definitionPdf(desc, { polices: moteur.polices, sonde }));
  if (!sonde.signatureSeule) return base64Document(premier);
  const definition = definitionPdf(desc, { polices: moteur.polices, garderQueueAvecSignature: true });
  return base64Document(creerDocumentPdf(moteur, definition));
}
