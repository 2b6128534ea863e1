// Producing a certificate or diploma file: the page is built, turned into a PDF and saved (not
// opened). Never throws: a failure anywhere comes back as the message the screen shows.
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import { messageErreur } from '../../domain/erreurs';
import type { EnregistrerFichier } from '../sorties/enregistrerFichier';
import type { ResultatSortie } from '../types';
import type { IdentiteEmetteur } from './emetteur';
import { nomFichierTitre, type TitreFormation } from './titre';
import { definitionTitre } from './titrePdf';

/** The PDF maker and the file save, handed in so tests and the window use the same flow. */
export interface SortiesTitre {
  readonly creerPdfBase64: (definition: TDocumentDefinitions) => Promise<string>;
  readonly enregistrerFichier: EnregistrerFichier;
}

export async function telechargerTitre(
  titre: TitreFormation,
  sorties: SortiesTitre,
  emetteur: IdentiteEmetteur,
): Promise<ResultatSortie> {
  let contenu: string;
  try {
    contenu = await sorties.creerPdfBase64(definitionTitre(titre, emetteur));
  } catch (e) {
    return { ok: false, message: `Impossible de générer le titre PDF : ${messageErreur(e)}` };
  }
  return sorties.enregistrerFichier(nomFichierTitre(titre), 'application/pdf', contenu, false);
}
