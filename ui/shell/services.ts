// What the shell takes from the outside world, gathered in one object so that tests can swap
// the store, the storages, the clock, the PIN derivation or the module screen.
import type { ComponentType } from 'react';
import { deriverHashSecret, type DeriverHash } from '../identity/secrets';
import { stockageLocal, stockageSession, type Stockage } from '../store/stockage';
import { base, type BaseTekvor } from '../store/db';
import { genererExemples } from '../store/records';
import type { ProprietesEcranModule } from '../modules/ecran/proprietesEcran';
import { EcranModule } from '../modules/ecran/EcranModule';
import type { ServicesModule } from '../modules/ecran/servicesModule';
import { detecterMode, signesDeLaPage, type Detection } from '../team/collaborateur/detection';
import { creerReseau } from '../team/collaborateur/reseau';

export interface Services {
  db: () => BaseTekvor;
  local: Stockage | undefined;
  session: Stockage | undefined;
  deriver: DeriverHash;
  /** Milliseconds since 1970, for the inactivity rule. */
  maintenant: () => number;
  genererExemples: (db: BaseTekvor, utilisateur: string) => Promise<number>;
  EcranModule: ComponentType<ProprietesEcranModule & { services?: Partial<ServicesModule> }>;
  /** Principal, or a collaborator device that loaded the interface from a team server. */
  detecter: () => Promise<Detection>;
}

export function servicesParDefaut(): Services {
  return {
    db: base,
    local: stockageLocal(),
    session: stockageSession(),
    deriver: deriverHashSecret,
    maintenant: () => Date.now(),
    genererExemples,
    EcranModule,
    detecter: () => detecterMode(signesDeLaPage(), () => creerReseau().info()),
  };
}
