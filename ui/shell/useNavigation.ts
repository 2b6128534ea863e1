// Where the user is: the navigation state, the arrivals that draw a screen afresh, the moves the
// menus and Back make, and what the module screen reports about its own layers. Every function
// keeps its identity across renders: the module screen reports from effects that depend on them,
// and a new function each time would loop.
import { useCallback, useRef, useState } from 'react';
import { fermerCalendrierOuvert } from '../modules/champs/calendrierOuvert';
import { permissionsRole } from '../domain/roles';
import {
  NAVIGATION_INITIALE,
  continuerSaisie,
  intentionTraitee,
  ouvrir,
  quitterSansEnregistrer,
  retourGlobal,
  type Cible,
  type ContexteNavigation,
  type EtatNavigation,
  type Intention,
  type ResultatNavigation,
} from './navigation';
import type { Ecran } from './registre';

function remonterEnHaut() {
  document.documentElement.scrollTop = 0;
  document.body.scrollTop = 0;
}

export function useNavigation(rafraichirCompteurs: () => Promise<void>) {
  const [nav, setNavEtat] = useState<EtatNavigation>(NAVIGATION_INITIALE);
  // Counts arrivals on screens, so that a screen opened again loads afresh.
  const [visite, setVisite] = useState(0);
  /** Who navigates: set by the root at each render from the signed-in account. */
  const contexte = useRef<ContexteNavigation>({
    permissions: permissionsRole(undefined),
    collaborateur: false,
  });

  // The latest navigation state, so that several navigations in one event see each other.
  const navRef = useRef(nav);
  const setNav = useCallback((suivant: EtatNavigation) => {
    if (suivant === navRef.current) return;
    navRef.current = suivant;
    setNavEtat(suivant);
  }, []);
  const modifierNav = useCallback(
    (f: (n: EtatNavigation) => EtatNavigation) => setNav(f(navRef.current)),
    [setNav],
  );
  const retourModuleRef = useRef<(() => boolean) | null>(null);

  const naviguer = useCallback(
    (r: ResultatNavigation) => {
      setNav(r.etat);
      if (!r.arrivee) return;
      setVisite((v) => v + 1);
      remonterEnHaut();
      if (r.arrivee === 'accueil') void rafraichirCompteurs();
    },
    [setNav, rafraichirCompteurs],
  );
  const ouvrirCible = useCallback(
    (c: Cible) => naviguer(ouvrir(navRef.current, c, contexte.current)),
    [naviguer],
  );
  const ouvrirEcran = useCallback(
    (ecran: Ecran, reinitialiser = false) => ouvrirCible({ type: 'ecran', ecran, reinitialiser }),
    [ouvrirCible],
  );
  const ouvrirModule = useCallback(
    (moduleId: string, intention?: Intention) =>
      ouvrirCible(intention ? { type: 'module', moduleId, intention } : { type: 'module', moduleId }),
    [ouvrirCible],
  );
  const retour = useCallback(() => {
    const r = retourGlobal(navRef.current, {
      // An open calendar closes first, wherever it is.
      fermerSurcouche: fermerCalendrierOuvert,
      retourModule: () => retourModuleRef.current?.() ?? false,
    });
    setNav(r.etat);
    if (r.arrivee === 'accueil') void rafraichirCompteurs();
  }, [setNav, rafraichirCompteurs]);

  /** After a sign-in or an unlock: home, with fresh counts. */
  const arriverAccueil = useCallback(() => {
    setNav(NAVIGATION_INITIALE);
    void rafraichirCompteurs();
  }, [setNav, rafraichirCompteurs]);
  /** On lock: no drawer stays open and no navigation stays pending behind the unlock screen. */
  const fermerPourVerrou = useCallback(
    () => setNav({ ...navRef.current, tiroirModules: false, tiroirPlus: false, enAttente: null }),
    [setNav],
  );

  // What the module screen reports.
  const surSale = useCallback(
    (sale: boolean) => modifierNav((n) => (n.sale === sale ? n : { ...n, sale })),
    [modifierNav],
  );
  const surSousVue = useCallback(
    (sousVue: string) => modifierNav((n) => (n.sousVue === sousVue ? n : { ...n, sousVue })),
    [modifierNav],
  );
  const surIntentionTraitee = useCallback(() => modifierNav(intentionTraitee), [modifierNav]);
  const enregistrerRetour = useCallback((g: (() => boolean) | null) => {
    retourModuleRef.current = g;
  }, []);

  const continuer = useCallback(() => setNav(continuerSaisie(navRef.current)), [setNav]);
  const quitter = useCallback(
    () => naviguer(quitterSansEnregistrer(navRef.current, contexte.current)),
    [naviguer],
  );

  return {
    nav,
    visite,
    contexte,
    /** The shell's navigation operations. */
    actions: {
      ouvrirEcran,
      ouvrirModule,
      retour,
      continuerSaisie: continuer,
      quitterSansEnregistrer: quitter,
      modifierNav,
    },
    ouvrirModule,
    arriverAccueil,
    fermerPourVerrou,
    surSale,
    surSousVue,
    surIntentionTraitee,
    enregistrerRetour,
  };
}

export type Navigation = ReturnType<typeof useNavigation>;
