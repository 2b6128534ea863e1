// What the module screen takes from outside: where the records are read, saved and deleted, the
// draft storage, the output channels (file save, print, WhatsApp, share), the PDF renderer and the
// clock. Tests swap them.
import { base } from '../../store/db';
import { stockageLocal, type Stockage } from '../../store/stockage';
import { rendrePdf } from '../../documents/pdf/rendu';
import { enregistrerFichier } from '../../documents/sorties/enregistrerFichier';
import type { SortiesDocument } from '../../documents/flux';
import { imprimer } from '../../documents/sorties/imprimer';
import { partagerFichier } from '../../documents/sorties/partager';
import { envoyerWhatsApp } from '../../documents/sorties/whatsapp';
import type { ResultatSortie } from '../../documents/types';
import { accesLocal, type AccesEnregistrements, type ContexteAcces } from './accesEnregistrements';

export interface ServicesModule extends SortiesDocument {
  /** The records' access for this user and mode; the local store unless given. */
  readonly acces: (ctx: ContexteAcces) => AccesEnregistrements;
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
  acces: (ctx) => accesLocal(base(), ctx),
  stockage: stockageLocal(),
  enregistrerFichier,
  rendrePdf,
  imprimer,
  envoyerWhatsApp,
  partagerFichier,
  maintenant: () => new Date(),
});
