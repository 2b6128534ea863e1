// What the module screen takes from outside: where the records are read, saved and deleted, the
// draft storage, the file save and the clock. Tests swap them.
import { base } from '../../store/db';
import { stockageLocal, type Stockage } from '../../store/stockage';
import { enregistrerFichier, type EnregistrerFichier } from '../../documents/sorties/enregistrerFichier';
import { accesLocal, type AccesEnregistrements, type ContexteAcces } from './accesEnregistrements';

export interface ServicesModule {
  /** The records' access for this user and mode; the local store unless given. */
  readonly acces: (ctx: ContexteAcces) => AccesEnregistrements;
  readonly stockage: Stockage | undefined;
  readonly enregistrerFichier: EnregistrerFichier;
  readonly maintenant: () => Date;
}

export const servicesModuleParDefaut = (): ServicesModule => ({
  acces: (ctx) => accesLocal(base(), ctx),
  stockage: stockageLocal(),
  enregistrerFichier,
  maintenant: () => new Date(),
});
