// Navigation between screens as plain state transitions: open a screen, open a module, go back,
// with the 40-entry history, the refusals by permission and the protection of unsaved input.
// The React root holds this state and runs the side effects the results ask for.
import type { Permissions } from '../domain/roles';
import type { Intention } from '../modules/ecran/intention';
import type { Ecran } from './registre';

export type { Intention } from '../modules/ecran/intention';

export const TAILLE_HISTORIQUE = 40;

export interface EntreeHistorique {
  ecran: Ecran;
  moduleId?: string;
}

export type Cible =
  | { type: 'ecran'; ecran: Ecran; reinitialiser: boolean }
  | { type: 'module'; moduleId: string; intention?: Intention };

export interface EtatNavigation {
  ecran: Ecran;
  moduleId: string;
  historique: EntreeHistorique[];
  /** The module screen reports a form with unsaved input. */
  sale: boolean;
  sousVue: string;
  tiroirModules: boolean;
  tiroirPlus: boolean;
  /** A navigation held back by the protection dialog. */
  enAttente: Cible | null;
  /**
   * What the module screen is asked to do on arrival; a new object at each navigation that
   * carries one, so that asking twice for the same thing is seen twice. The screen clears it.
   */
  intention: Intention | null;
}

export const NAVIGATION_INITIALE: EtatNavigation = {
  ecran: 'accueil',
  moduleId: 'module1',
  historique: [],
  sale: false,
  sousVue: 'liste',
  tiroirModules: false,
  tiroirPlus: false,
  enAttente: null,
  intention: null,
};

export interface ContexteNavigation {
  permissions: Permissions;
  collaborateur: boolean;
}

/** The three administrative screens need a permission and the principal device. */
export function ecranAutorise(ecran: Ecran, { permissions, collaborateur }: ContexteNavigation): boolean {
  if (ecran === 'equipe') return !collaborateur && permissions.peutGererEquipe;
  if (ecran === 'journal') return !collaborateur && permissions.peutVoirAudit;
  if (ecran === 'parametres') return !collaborateur && permissions.peutGererParametres;
  return true;
}

function entreeDe(etat: EtatNavigation): EntreeHistorique {
  return etat.ecran === 'module' ? { ecran: 'module', moduleId: etat.moduleId } : { ecran: etat.ecran };
}

function entreeCible(cible: Cible): EntreeHistorique {
  return cible.type === 'module' ? { ecran: 'module', moduleId: cible.moduleId } : { ecran: cible.ecran };
}

function egales(a: EntreeHistorique, b: EntreeHistorique): boolean {
  return a.ecran === b.ecran && (a.moduleId ?? null) === (b.moduleId ?? null);
}

/** What a navigation produced: the new state and, when a screen was reached, which one. */
export interface ResultatNavigation {
  etat: EtatNavigation;
  arrivee: Ecran | null;
}

/**
 * Opens a screen or a module. Refused targets change nothing; with a dirty module form the
 * target is held back for the protection dialog (arrivee stays null in both cases).
 */
export function ouvrir(etat: EtatNavigation, cible: Cible, ctx: ContexteNavigation): ResultatNavigation {
  if (cible.type === 'ecran' && !ecranAutorise(cible.ecran, ctx)) return { etat, arrivee: null };
  if (etat.ecran === 'module' && etat.sale) {
    return { etat: { ...etat, tiroirModules: false, tiroirPlus: false, enAttente: cible }, arrivee: null };
  }
  return { etat: appliquer(etat, cible), arrivee: cible.type === 'module' ? 'module' : cible.ecran };
}

function appliquer(etat: EtatNavigation, cible: Cible): EtatNavigation {
  const vide = cible.type === 'ecran' && (cible.ecran === 'accueil' || cible.reinitialiser);
  let historique: EntreeHistorique[] = [];
  if (!vide) {
    const courante = entreeDe(etat);
    historique = egales(courante, entreeCible(cible)) ? etat.historique : [...etat.historique, courante];
    historique = historique.slice(-TAILLE_HISTORIQUE);
  }
  return {
    ...etat,
    ecran: cible.type === 'module' ? 'module' : cible.ecran,
    moduleId: cible.type === 'module' ? cible.moduleId : etat.moduleId,
    historique,
    sale: false,
    sousVue: 'liste',
    tiroirModules: false,
    tiroirPlus: false,
    enAttente: null,
    intention: cible.type === 'module' && cible.intention ? { ...cible.intention } : null,
  };
}

/** The module screen has carried out the intention (or found it impossible). */
export function intentionTraitee(etat: EtatNavigation): EtatNavigation {
  return etat.intention === null ? etat : { ...etat, intention: null };
}

/** "Quitter sans enregistrer": forget the unsaved input and run the held-back navigation. */
export function quitterSansEnregistrer(etat: EtatNavigation, ctx: ContexteNavigation): ResultatNavigation {
  if (!etat.enAttente) return { etat, arrivee: null };
  const cible = etat.enAttente;
  return ouvrir({ ...etat, sale: false, enAttente: null }, cible, ctx);
}

/** "Continuer la saisie": drop the held-back navigation. */
export function continuerSaisie(etat: EtatNavigation): EtatNavigation {
  return { ...etat, enAttente: null };
}

/**
 * Global back, first matching step. `fermerSurcouche` closes a popover or dialog owned by
 * another screen (calendar, passphrase, conflicts) and says whether it did; `retourModule`
 * is the module screen's own back handling (leaving a record view or a form).
 */
export function retourGlobal(
  etat: EtatNavigation,
  { fermerSurcouche, retourModule }: { fermerSurcouche: () => boolean; retourModule: () => boolean },
): ResultatNavigation {
  if (etat.enAttente) return { etat: { ...etat, enAttente: null }, arrivee: null };
  if (fermerSurcouche()) return { etat, arrivee: null };
  if (etat.tiroirModules || etat.tiroirPlus) {
    return { etat: { ...etat, tiroirModules: false, tiroirPlus: false }, arrivee: null };
  }
  if (etat.ecran === 'module' && retourModule()) return { etat, arrivee: null };
  const precedente = etat.historique.at(-1);
  if (!precedente && etat.ecran === 'accueil') return { etat, arrivee: null };
  const cible: EntreeHistorique = precedente ?? { ecran: 'accueil' };
  return {
    etat: {
      ...etat,
      ecran: cible.ecran,
      moduleId: cible.moduleId ?? etat.moduleId,
      historique: precedente ? etat.historique.slice(0, -1) : [],
      sale: false,
      sousVue: 'liste',
      intention: null,
    },
    arrivee: cible.ecran,
  };
}
