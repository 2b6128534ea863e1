// The receipt and label flows' channels from the module screen's own: the PDF library, the file
// save and the printer.
import { creerPdfBase64 } from '../../../documents/pdf/chargeur';
import type { SortiesComptoir } from '../../../documents/recus/fluxRecus';
import type { ServicesModule } from '../../ecran/servicesModule';

export function sortiesComptoir(
  services: Pick<ServicesModule, 'enregistrerFichier' | 'imprimer'>,
): SortiesComptoir {
  return {
    creerPdf: creerPdfBase64,
    enregistrerFichier: services.enregistrerFichier,
    imprimer: (html, titre) => services.imprimer(undefined, html, titre, 'portrait'),
  };
}
