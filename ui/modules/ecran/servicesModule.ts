// What the module screen takes from outside, besides the device's records access: the draft
// storage, the output channels (file save, print, WhatsApp, share), the PDF renderer and the
// clock. Tests swap them.
import { stockageLocal, type Stockage } from '../../store/stockage';
import { rendrePdf } from '../../documents/pdf/rendu';
import { enregistrerFichier } from '../../documents/sorties/enregistrerFichier';
import type { SortiesDocument } from '../../documents/fluxDocuments';
import { imprimer } from '../../documents/sorties/imprimer';
import { partagerFichier } from '../../documents/sorties/partager';
import { envoyerWhatsApp } from '../../documents/sorties/whatsapp';
import type { ResultatSortie } from '../../documents/types';

export interface ServicesModule extends SortiesDocument {
  readonly stockage: Stockage | undefined;
  readonly envoyerWhatsApp: (texte: string, numero?: string, parDefaut?: string) => Promise<ResultatSortie>;
  readonly partagerFichier: (
    nomFichier: string,
    typeMedia: string,
    contenuBase64: string,
    titre: string,
  ) => Promise<ResultatSortie>;
  readonly maintenant: () => Date;
}

export const servicesModuleParDefaut = (): ServicesModule => ({
  stockage: stockageLocal(),
  enregistrerFichier,
  rendrePdf,
  imprimer,
  envoyerWhatsApp,
  partagerFichier,
  maintenant: () => new Date(),
});
