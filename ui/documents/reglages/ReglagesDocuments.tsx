// The document sections of the settings screen: identity, visuals and orientation.
import type { ProfilStructure } from '../../domain/profilStructure';
import type { BaseTekvor } from '../../store/db';
import type { Stockage } from '../../store/stockage';
import { SectionIdentite } from './SectionIdentite';
import { SectionOrientation } from './SectionOrientation';
import { SectionVisuels } from './SectionVisuels';
import { useProfilReglages } from './useProfilReglages';
import './reglages.css';

interface Proprietes {
  db: BaseTekvor;
  utilisateur: string;
  profil: ProfilStructure;
  stockage: Stockage | undefined;
  surProfilEnregistre: (p: ProfilStructure) => void;
  /** One pull cycle of the team server, when it runs on this device. */
  lancerCycleWifi?: () => Promise<void>;
  signaler: (message: string) => void;
}

export function ReglagesDocuments(p: Proprietes) {
  const { brouillon, modifier, enregistrer } = useProfilReglages(p);
  return (
    <>
      <SectionIdentite
        profil={brouillon}
        modifier={modifier}
        enregistrer={() => void enregistrer(brouillon)}
      />
      <SectionVisuels
        profil={brouillon}
        enregistrer={(profil, message) => void enregistrer(profil, message)}
        signaler={p.signaler}
      />
      <SectionOrientation stockage={p.stockage} signaler={p.signaler} />
    </>
  );
}
