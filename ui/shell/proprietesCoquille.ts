// What the application root hands the working shell, grouped by the part of the root that holds
// it: the signed-in account on its device, the presentation, the navigation, the team, and the
// operations its buttons and screens call.
import type { CompteConnecte } from '../domain/compte';
import type { ProfilStructure } from '../domain/profilStructure';
import type { Permissions } from '../domain/roles';
import type { EtatFenetre } from '../commun/useFenetre';
import type { OuvrirModule } from '../modules/ecran/intention';
import type { ProprietesEcranModule } from '../modules/ecran/proprietesEcran';
import type { BaseTekvor } from '../store/db';
import type { Compteurs } from '../store/lecture';
import type { PreferencesAffichage } from './affichage';
import type { EtatNavigation } from './navigation';
import type { Ecran } from './registre';
import type { Services } from './services';
import type { Theme } from './theme';
import type { EquipePrincipal } from '../team/principal/useEquipePrincipal';

/** The root's operations, run by the shell's buttons, menus and screens. */
export interface ActionsCoquille {
  ouvrirEcran: (ecran: Ecran, reinitialiser?: boolean) => void;
  ouvrirModule: OuvrirModule;
  retour: () => void;
  continuerSaisie: () => void;
  quitterSansEnregistrer: () => void;
  /** Changes the navigation state from its latest value. */
  modifierNav: (f: (n: EtatNavigation) => EtatNavigation) => void;
  basculerTheme: () => void;
  verrouiller: () => void;
  quitterFormation: () => void;
  /** Turns training mode on and opens the module. */
  demarrerFormation: (moduleId: string) => void;
  rafraichirCompteurs: () => Promise<void>;
  changerAffichage: (p: PreferencesAffichage) => void;
  /** Takes a saved company profile, so that every screen shows it. */
  changerProfil: (p: ProfilStructure) => void;
}

/** Who works, on which device, with which rights, for which workshop. */
export interface AppareilCoquille {
  compte: CompteConnecte;
  permissions: Permissions;
  /** A collaborator's phone signed in to the team server. */
  collaborateur: boolean;
  profil: ProfilStructure;
  compteurs: Compteurs;
}

/** How the shell looks: the window, the theme, the display preferences and training mode. */
export interface PresentationCoquille {
  fenetre: EtatFenetre;
  theme: Theme;
  affichage: PreferencesAffichage;
  formation: boolean;
}

export interface ProprietesCoquille {
  services: Services;
  db: BaseTekvor;
  appareil: AppareilCoquille;
  presentation: PresentationCoquille;
  nav: EtatNavigation;
  /** Changes at every arrival on a screen. */
  visite: number;
  /** The team on the principal: server, cycles, invitations. */
  equipe: EquipePrincipal;
  actions: ActionsCoquille;
  /** The module screen's notifications, stable across renders. */
  module: Pick<
    ProprietesEcranModule,
    | 'surSale'
    | 'surSousVue'
    | 'surDemarrerFormation'
    | 'surDonneesModifiees'
    | 'enregistrerRetour'
    | 'ouvrirModule'
    | 'surIntentionTraitee'
    | 'surAvis'
  >;
}
