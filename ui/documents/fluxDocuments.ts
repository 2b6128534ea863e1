// What the module screen runs when the user exports, prints or asks for a blank form: render,
// hand to an output channel, and turn the outcome into the one message line the screen shows,
// always naming the page orientation. The channels are passed in, so the flows are tested
// without a host, a printer or a PDF library.
import { messageErreur } from '../domain/erreurs';
import { libelleLongOrientation } from './geometrie';
import { renditionImpression } from './impression';
import type { EnregistrerFichier } from './sorties/enregistrerFichier';
import type { DescriptionDocument, Orientation, ResultatSortie } from './types';

export const TYPE_PDF = 'application/pdf';

/** The channels a document leaves through: the PDF renderer, the file save and the printer. */
export interface SortiesDocument {
  /** The PDF of a document, as base64. */
  readonly rendrePdf: (desc: DescriptionDocument) => Promise<string>;
  readonly enregistrerFichier: EnregistrerFichier;
  readonly imprimer: (
    pdfBase64: string | undefined,
    html: string,
    titre: string,
    orientation: Orientation,
  ) => Promise<ResultatSortie>;
}

const avecOrientation = (message: string, o: Orientation) => `${message} (${libelleLongOrientation(o)})`;

/** File name of a list document or record sheet: module, orientation, time of the export. */
export function nomFichierDocument(moduleId: string, orientation: Orientation, ms: number): string {
  return `${moduleId}-${orientation}-${ms}.pdf`;
}

export function nomFichierVierge(moduleId: string, orientation: Orientation): string {
  return `fiche-vierge-${moduleId}-${orientation}.pdf`;
}

/** Renders and saves the PDF; a rendering failure is thrown, a failed save comes back in the result. */
export async function exporterPdf(
  desc: DescriptionDocument,
  nomFichier: string,
  ouvrirApres: boolean,
  sorties: SortiesDocument,
): Promise<ResultatSortie> {
  const base64 = await sorties.rendrePdf(desc);
  const nom = nomFichier.toLowerCase().endsWith('.pdf') ? nomFichier : `${nomFichier}.pdf`;
  return sorties.enregistrerFichier(nom, TYPE_PDF, base64, ouvrirApres);
}

/** Export flow: the message line after saving the document's PDF. */
export async function fluxExport(
  desc: DescriptionDocument,
  nomFichier: string,
  ouvrirApres: boolean,
  sorties: SortiesDocument,
): Promise<string> {
  try {
    const r = await exporterPdf(desc, nomFichier, ouvrirApres, sorties);
    return avecOrientation(r.message, desc.orientation);
  } catch (e) {
    return `Erreur export PDF : ${messageErreur(e)}`;
  }
}

/** Print flow: the message line after handing the print rendition to the printer. */
export async function fluxImpression(desc: DescriptionDocument, sorties: SortiesDocument): Promise<string> {
  try {
    const r = await sorties.imprimer(undefined, renditionImpression(desc), desc.titre, desc.orientation);
    return avecOrientation(r.message, desc.orientation);
  } catch (e) {
    return `Erreur impression : ${messageErreur(e)}`;
  }
}

/**
 * Blank form flow: saved without opening. A failure is reported like any export, so that the
 * user never waits for a form that was not written.
 */
export function fluxFicheVierge(
  desc: DescriptionDocument,
  nomFichier: string,
  sorties: SortiesDocument,
): Promise<string> {
  return fluxExport(desc, nomFichier, false, sorties);
}
