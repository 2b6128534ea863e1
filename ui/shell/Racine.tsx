// The application root: start-up, the gates (loading, set-up, unlock) and the state the shell
// works on — signed-in account, lock, profile, counts, navigation, theme and display preferences.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { fermerCalendrierOuvert } from '../modules/champs/calendrierOuvert';
import { AssistantProprietaire } from '../identity/AssistantProprietaire';
import { versCompteConnecte, type Compte, type CompteConnecte } from '../domain/compte';
import { lireComptes } from '../store/comptes';
import { deverrouiller as verifierDeverrouillage } from '../identity/deverrouillage';
import { EcranDeverrouillage } from '../identity/EcranDeverrouillage';
import { RAISON_MANUELLE, SEUIL_PRINCIPAL_MS, SurveillanceInactivite } from '../identity/inactivite';
import { creerProprietaire } from '../identity/proprietaire';
import { permissionsRole } from '../domain/roles';
import { ecrireMarqueurSession, effacerMarqueurSession } from '../identity/session';
import { useVerrouAuto } from '../identity/useVerrouAuto';
import {
  appliquerAffichage,
  bornerAffichage,
  lireAffichage,
  memoriserAffichage,
  type PreferencesAffichage,
} from './affichage';
import { Coquille } from './Coquille';
import { compterEnregistrements, compteursVides, type Compteurs } from '../store/lecture';
import { demarrer } from './demarrage';
import { EnteteMinimal } from './EnteteMinimal';
import {
  NAVIGATION_INITIALE,
  continuerSaisie,
  ouvrir,
  quitterSansEnregistrer,
  retourGlobal,
  type Cible,
  type EtatNavigation,
  type ResultatNavigation,
} from './navigation';
import { PROFIL_PAR_DEFAUT, superposerProfil, type ProfilStructure } from '../domain/profilStructure';
import type { Ecran } from './registre';
import { servicesParDefaut, type Services } from './services';
import {
  appliquerTheme,
  basculerTheme,
  lireThemeAppareil,
  lireThemeCompte,
  memoriserTheme,
  type Theme,
} from './theme';
import { useFenetre } from '../commun/useFenetre';
import { messageErreur } from '../domain/erreurs';
import { hexAleatoire } from '../identity/secrets';
import { servicesEquipeNavigateur } from '../team/collaborateurs';
import { useEquipePrincipal } from '../team/principal/useEquipePrincipal';
import { MODULES } from '../domain/definitions';
import { FournisseurDonnees, useChangements } from '../donnees/ContexteDonnees';
import { accesLocal } from '../donnees/local';
import { useModeCollaborateur } from './useModeCollaborateur';
import { DialogueConflit } from '../echanges/DialogueConflit';
import { AvisRacine } from './AvisRacine';
import { BanniereConnexion } from '../team/collaborateur/BanniereConnexion';
import { EcranRejoindre } from '../team/collaborateur/EcranRejoindre';
import { libelleAppareil } from '../team/collaborateur/appareil';
import type { Detection } from '../team/collaborateur/detection';

type Phase = { etat: 'chargement' } | { etat: 'pret' } | { etat: 'erreur'; message: string };

function remonterEnHaut() {
  document.documentElement.scrollTop = 0;
  document.body.scrollTop = 0;
}

export function Racine({ services: fournis }: { services?: Partial<Services> }) {
  const [services] = useState<Services>(() => ({ ...servicesParDefaut(), ...fournis }));
  const { local, session, maintenant } = services;
  const db = useMemo(() => services.db(), [services]);

  const [phase, setPhase] = useState<Phase>({ etat: 'chargement' });
  const [comptes, setComptes] = useState<Compte[]>([]);
  const [compte, setCompte] = useState<CompteConnecte | null>(null);
  const [verrou, setVerrou] = useState<{ verrouille: boolean; raison: string | null }>({
    verrouille: false,
    raison: null,
  });
  const [profil, setProfil] = useState<ProfilStructure>(() => superposerProfil(PROFIL_PAR_DEFAUT));
  const [compteurs, setCompteurs] = useState<Compteurs>(compteursVides);
  const [nav, setNavEtat] = useState<EtatNavigation>(NAVIGATION_INITIALE);
  const [theme, setTheme] = useState<Theme>(() => lireThemeAppareil(local));
  const [formation, setFormation] = useState(false);
  // The principal's notice over every screen (a collaborator device has its session's).
  const [avis, setAvis] = useState('');
  // Set at start when the interface was loaded from a team server: a collaborator device.
  const [detection, setDetection] = useState<Detection | null>(null);
  // Counts arrivals on screens, so that a screen opened again loads afresh.
  const [visite, setVisite] = useState(0);
  const fenetre = useFenetre();
  const [surveillance] = useState(() => new SurveillanceInactivite(SEUIL_PRINCIPAL_MS, maintenant()));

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

  const rafraichirCompteurs = useCallback(async () => {
    try {
      setCompteurs(await compterEnregistrements(db));
    } catch {
      // the counts keep their last values; the module screens report store failures
    }
  }, [db]);

  const servicesEquipe = useMemo(
    () =>
      servicesEquipeNavigateur(
        (secret, sel) => services.deriver(secret, sel),
        () => hexAleatoire(),
      ),
    [services],
  );
  const equipe = useEquipePrincipal({
    db,
    actif: phase.etat === 'pret' && compte !== null && compte.role === 'proprietaire',
    utilisateur: compte?.identifiant ?? 'proprietaire',
    profil,
    services: servicesEquipe,
  });
  const estCollaborateur = detection?.mode === 'collaborateur';
  const collab = useModeCollaborateur({ actif: estCollaborateur, session, local, maintenant });
  // The latest cycle trigger, for callbacks that must keep their identity.
  const declencherCycleRef = useRef(equipe.declencherCycle);
  declencherCycleRef.current = equipe.declencherCycle;

  const connecter = useCallback(
    (c: Compte) => {
      setCompte(versCompteConnecte(c));
      setTheme(lireThemeCompte(local, c.id));
    },
    [local],
  );

  // Start-up: open the store, read accounts, session marker, profile and counts.
  useEffect(() => {
    let annule = false;
    (async () => {
      try {
        const mode = await services.detecter();
        if (annule) return;
        if (mode.mode === 'collaborateur') {
          // The data live on the principal; the device's own store holds training records only.
          await db.open();
          if (annule) return;
          setDetection(mode);
          setPhase({ etat: 'pret' });
          return;
        }
        await db.open();
        const d = await demarrer(db, session);
        if (annule) return;
        setComptes(d.comptes);
        if (d.compte) connecter(d.compte);
        setVerrou({ verrouille: d.raisonVerrou !== null, raison: d.raisonVerrou });
        setProfil(d.profil);
        setCompteurs(d.compteurs);
        setPhase({ etat: 'pret' });
      } catch (e) {
        if (!annule) setPhase({ etat: 'erreur', message: messageErreur(e) });
      }
    })();
    return () => {
      annule = true;
    };
  }, [db, session, connecter, services]);

  // Lets measurements find when the first real screen (set-up, unlock or home) became usable.
  useEffect(() => {
    if (phase.etat === 'pret') performance.mark?.('tekvor-ecran-pret');
  }, [phase.etat]);

  // Theme: applied to the document and remembered for the device and the signed-in account.
  useEffect(() => {
    appliquerTheme(theme);
    memoriserTheme(local, theme, compte?.id ?? null);
  }, [theme, compte?.id, local]);

  // Display preferences belong to a key set (form factor + account): read again when it changes,
  // before anything is written under the new keys.
  const cleAffichage = `${fenetre.modeTelephone ? 'telephone' : 'ecran'}|${compte?.id ?? ''}`;
  const [affichage, setAffichage] = useState(() => ({
    cle: cleAffichage,
    prefs: lireAffichage(local, fenetre.modeTelephone, compte?.id ?? null),
  }));
  if (affichage.cle !== cleAffichage) {
    setAffichage({
      cle: cleAffichage,
      prefs: lireAffichage(local, fenetre.modeTelephone, compte?.id ?? null),
    });
  }
  useEffect(() => {
    if (affichage.cle !== cleAffichage) return;
    appliquerAffichage(affichage.prefs);
    memoriserAffichage(local, affichage.prefs, fenetre.modeTelephone, compte?.id ?? null);
  }, [affichage, cleAffichage, local, fenetre.modeTelephone, compte?.id]);
  const changerAffichage = useCallback(
    (prefs: PreferencesAffichage) => setAffichage((a) => ({ ...a, prefs: bornerAffichage(prefs) })),
    [],
  );

  const verrouiller = useCallback(
    (raison: string) => {
      effacerMarqueurSession(session);
      setVerrou({ verrouille: true, raison });
      setNav({ ...navRef.current, tiroirModules: false, tiroirPlus: false, enAttente: null });
      lireComptes(db).then(setComptes, () => undefined);
    },
    [session, db, setNav],
  );

  useVerrouAuto(
    surveillance,
    phase.etat === 'pret' && compte !== null && !verrou.verrouille,
    maintenant,
    verrouiller,
  );

  const compteActif = estCollaborateur ? collab.compte : compte;
  const enEquipe = estCollaborateur && collab.compte !== null && collab.etat !== null;
  // The device's one records access: the team server on a signed-in phone, else this device's
  // store (training mode always).
  const utilisateur = compteActif?.identifiant ?? '';
  const acces = useMemo(
    () => (enEquipe && !formation ? collab.acces : accesLocal(db, { utilisateur, formation })),
    [enEquipe, formation, collab.acces, db, utilisateur],
  );
  // Counting reads every table: only the home screen shows the counts, and arriving there counts
  // again anyway. A phone's counts follow its copy.
  useChangements(
    acces,
    MODULES.map((m) => m.table),
    () => void rafraichirCompteurs(),
    undefined,
    !enEquipe && nav.ecran === 'accueil',
  );
  const permissions = permissionsRole(compteActif?.role);
  const ctxNav = useMemo(
    () => ({ permissions, collaborateur: estCollaborateur }),
    [permissions, estCollaborateur],
  );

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
    (c: Cible) => naviguer(ouvrir(navRef.current, c, ctxNav)),
    [naviguer, ctxNav],
  );
  const ouvrirEcran = useCallback(
    (ecran: Ecran, reinitialiser = false) => ouvrirCible({ type: 'ecran', ecran, reinitialiser }),
    [ouvrirCible],
  );
  const ouvrirModule = useCallback(
    (moduleId: string) => ouvrirCible({ type: 'module', moduleId }),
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

  // What the module screen reports. These keep their identity across renders: the module screen
  // reports from effects that depend on them, and a new function each time would loop.
  const surSale = useCallback(
    (sale: boolean) => modifierNav((n) => (n.sale === sale ? n : { ...n, sale })),
    [modifierNav],
  );
  const surSousVue = useCallback(
    (sousVue: string) => modifierNav((n) => (n.sousVue === sousVue ? n : { ...n, sousVue })),
    [modifierNav],
  );
  const surDemarrerFormation = useCallback(() => setFormation(true), []);
  const demarrerFormation = useCallback(
    (moduleId: string) => {
      setFormation(true);
      ouvrirModule(moduleId);
    },
    [ouvrirModule],
  );
  // Collaborators see a local change at once, not at the next timed cycle.
  const surDonneesModifiees = useCallback(() => void declencherCycleRef.current(), []);
  const enregistrerRetourModule = useCallback((g: (() => boolean) | null) => {
    retourModuleRef.current = g;
  }, []);

  const arriverAccueil = useCallback(() => {
    setNav(NAVIGATION_INITIALE);
    void rafraichirCompteurs();
  }, [setNav, rafraichirCompteurs]);

  const creer = useCallback(
    async (entree: { identifiant: string; pin: string; profil: ProfilStructure }) => {
      const c = await creerProprietaire(db, entree, services.deriver);
      ecrireMarqueurSession(session, c.id);
      setComptes([c]);
      setProfil(superposerProfil(entree.profil));
      connecter(c);
      setVerrou({ verrouille: false, raison: null });
      arriverAccueil();
    },
    [db, services.deriver, session, connecter, arriverAccueil],
  );

  const deverrouiller = useCallback(
    async (nom: string, pin: string) => {
      const r = await verifierDeverrouillage(await lireComptes(db), nom, pin, services.deriver);
      if (r.ok) {
        ecrireMarqueurSession(session, r.compte.id);
        surveillance.activite(maintenant());
        connecter(r.compte);
        setVerrou({ verrouille: false, raison: null });
        arriverAccueil();
      }
      return r;
    },
    [db, services.deriver, session, surveillance, maintenant, connecter, arriverAccueil],
  );

  if (phase.etat === 'chargement')
    return <div className="chargement">Chargement de TEKVOR Atelix Pro...</div>;
  if (phase.etat === 'erreur')
    return (
      <div className="erreur-demarrage" role="alert">
        Impossible d'ouvrir les données de l'application : {phase.message}
      </div>
    );
  if (estCollaborateur && detection && !collab.compte)
    return (
      <>
        <EnteteMinimal modeTelephone={fenetre.modeTelephone} />
        <EcranRejoindre
          reseau={collab.reseau}
          nomStructure={detection.nomStructure}
          codeInitial={detection.codeInvitation}
          messageInitial={collab.messageFin}
          libelleAppareil={libelleAppareil(navigator.userAgent)}
          deriver={(secret, sel) => services.deriver(secret, sel)}
          nouveauSel={() => hexAleatoire()}
          surConnecte={(jeton, c, structure) => {
            collab.setMessageFin('');
            collab.activite();
            collab.session.ouvrir(jeton, c, structure);
            void collab.session.rafraichir();
            arriverAccueil();
          }}
        />
      </>
    );
  if (!enEquipe && (comptes.length === 0 || !compte))
    return (
      <>
        <EnteteMinimal modeTelephone={fenetre.modeTelephone} />
        {comptes.length === 0 ? (
          <AssistantProprietaire stockage={local} creer={creer} />
        ) : (
          <EcranDeverrouillage comptes={comptes} raison={verrou.raison} deverrouiller={deverrouiller} />
        )}
      </>
    );
  if (!enEquipe && verrou.verrouille)
    return (
      <>
        <EnteteMinimal modeTelephone={fenetre.modeTelephone} />
        <EcranDeverrouillage comptes={comptes} raison={verrou.raison} deverrouiller={deverrouiller} />
      </>
    );

  // What differs between the owner's device and a collaborator's signed-in phone.
  const appareil =
    enEquipe && collab.compte && collab.etat
      ? {
          compte: collab.compte,
          profil: collab.etat.structure,
          compteurs: collab.compteurs,
          verrouiller: () => void collab.session.deconnecter(),
          rafraichirCompteurs: () => collab.session.rafraichir(),
          changerProfil: () => undefined,
          // The data live on the principal; the next refresh shows the change.
          surDonneesModifiees: () => undefined,
          avis: collab.message,
          signaler: collab.setMessage,
        }
      : {
          compte: compte!,
          profil,
          compteurs,
          verrouiller: () => verrouiller(RAISON_MANUELLE),
          rafraichirCompteurs,
          changerProfil: setProfil,
          surDonneesModifiees,
          avis,
          signaler: setAvis,
        };

  return (
    <FournisseurDonnees acces={acces}>
      {enEquipe && collab.etat && (
        <BanniereConnexion
          etat={collab.etat}
          synchroniser={() => void collab.session.synchroniser()}
          deconnecter={() => void collab.session.deconnecter()}
        />
      )}
      <Coquille
        services={services}
        db={db}
        compte={appareil.compte}
        permissions={permissions}
        collaborateur={enEquipe}
        profil={appareil.profil}
        compteurs={appareil.compteurs}
        nav={nav}
        visite={visite}
        fenetre={fenetre}
        theme={theme}
        affichage={affichage.prefs}
        formation={formation}
        equipe={equipe}
        actions={{
          ouvrirEcran,
          ouvrirModule,
          retour,
          continuerSaisie: () => setNav(continuerSaisie(navRef.current)),
          quitterSansEnregistrer: () => naviguer(quitterSansEnregistrer(navRef.current, ctxNav)),
          modifierNav,
          basculerTheme: () => setTheme(basculerTheme),
          verrouiller: appareil.verrouiller,
          quitterFormation: () => setFormation(false),
          demarrerFormation,
          rafraichirCompteurs: appareil.rafraichirCompteurs,
          changerAffichage,
          changerProfil: appareil.changerProfil,
        }}
        module={{
          surSale,
          surSousVue,
          surDemarrerFormation,
          surDonneesModifiees: appareil.surDonneesModifiees,
          enregistrerRetour: enregistrerRetourModule,
          surAvis: appareil.signaler,
        }}
      />
      <AvisRacine message={appareil.avis} fermer={() => appareil.signaler('')} />
      {/* Version conflicts (a sync package, or a phone's write) wait over every screen. */}
      <DialogueConflit
        db={db}
        devise={appareil.profil.devise}
        utilisateur={appareil.compte.identifiant}
        signaler={appareil.signaler}
        surDonneesModifiees={appareil.surDonneesModifiees}
        resolutionCollaborateur={enEquipe ? collab.resolution : undefined}
      />
    </FournisseurDonnees>
  );
}
