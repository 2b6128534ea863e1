// The application root: its hooks hold start-up, the account and lock, the theme and display,
// the navigation, the counts and what differs between the owner's device and a phone; the root
// itself draws the gate the user is at (loading, set-up, unlock, a phone's sign-in) or the shell.
import { useMemo, useState } from 'react';
import { AssistantProprietaire } from '../identity/AssistantProprietaire';
import { EcranDeverrouillage } from '../identity/EcranDeverrouillage';
import { hexAleatoire } from '../identity/secrets';
import { useFenetre } from '../commun/useFenetre';
import { FournisseurDonnees } from '../donnees/ContexteDonnees';
import { DialogueConflit } from '../echanges/DialogueConflit';
import { BanniereConnexion } from '../team/collaborateur/BanniereConnexion';
import { EcranRejoindre } from '../team/collaborateur/EcranRejoindre';
import { libelleAppareil } from '../team/collaborateur/appareil';
import { AvisRacine } from './AvisRacine';
import { Coquille } from './Coquille';
import { EnteteMinimal } from './EnteteMinimal';
import { servicesParDefaut, type Services } from './services';
import { useAppareil } from './useAppareil';
import { useCompteEtVerrou } from './useCompteEtVerrou';
import { useCompteurs } from './useCompteurs';
import { useDemarrage } from './useDemarrage';
import { useSauvegardeAuto } from '../echanges/useSauvegardeAuto';
import { useNavigation } from './useNavigation';
import { useFormation } from './useFormation';
import { useThemeEtAffichage } from './useThemeEtAffichage';

export function Racine({ services: fournis }: { services?: Partial<Services> }) {
  const [services] = useState<Services>(() => ({ ...servicesParDefaut(), ...fournis }));
  const db = useMemo(() => services.db(), [services]);
  const fenetre = useFenetre();

  const compteurs = useCompteurs(db);
  const navigation = useNavigation(compteurs.rafraichir);
  const formation = useFormation(navigation.ouvrirModule);
  const principal = useCompteEtVerrou({
    db,
    services,
    arriverAccueil: navigation.arriverAccueil,
    fermerPourVerrou: navigation.fermerPourVerrou,
  });
  const { phase, detection, estCollaborateur } = useDemarrage(services, db, (d) => {
    principal.demarrer(d);
    compteurs.fixer(d.compteurs);
  });
  useSauvegardeAuto(db, phase.etat === 'pret' && !estCollaborateur);
  const presentation = useThemeEtAffichage(
    services.local,
    principal.compte?.id ?? null,
    fenetre.modeTelephone,
  );
  const appareil = useAppareil({
    services,
    db,
    estCollaborateur,
    principal,
    compteurs,
    formation: formation.active,
    accueil: navigation.nav.ecran === 'accueil',
  });
  const { collab, enEquipe, permissions, vue } = appareil;
  navigation.contexte.current = { permissions, collaborateur: estCollaborateur };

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
            navigation.arriverAccueil();
          }}
        />
      </>
    );
  const { comptes, verrou } = principal;
  if (!enEquipe && (comptes.length === 0 || !vue || verrou.verrouille))
    return (
      <>
        <EnteteMinimal modeTelephone={fenetre.modeTelephone} />
        {comptes.length === 0 ? (
          <AssistantProprietaire stockage={services.local} creer={principal.creer} />
        ) : (
          <EcranDeverrouillage
            comptes={comptes}
            raison={verrou.raison}
            deverrouiller={principal.deverrouiller}
          />
        )}
      </>
    );
  if (!vue) return null;

  return (
    <FournisseurDonnees acces={appareil.acces}>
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
        appareil={{
          compte: vue.compte,
          permissions,
          collaborateur: enEquipe,
          profil: vue.profil,
          compteurs: vue.compteurs,
        }}
        presentation={{
          fenetre,
          theme: presentation.theme,
          affichage: presentation.affichage,
          formation: formation.active,
        }}
        nav={navigation.nav}
        visite={navigation.visite}
        equipe={appareil.equipe}
        actions={{
          ...navigation.actions,
          basculerTheme: presentation.basculerTheme,
          verrouiller: vue.verrouiller,
          quitterFormation: formation.quitter,
          demarrerFormation: formation.demarrerDansModule,
          rafraichirCompteurs: vue.rafraichirCompteurs,
          changerAffichage: presentation.changerAffichage,
          changerProfil: vue.changerProfil,
        }}
        module={{
          surSale: navigation.surSale,
          surSousVue: navigation.surSousVue,
          surDemarrerFormation: formation.demarrer,
          surDonneesModifiees: vue.surDonneesModifiees,
          enregistrerRetour: navigation.enregistrerRetour,
          ouvrirModule: navigation.ouvrirModule,
          surIntentionTraitee: navigation.surIntentionTraitee,
          surAvis: vue.signaler,
        }}
      />
      <AvisRacine message={vue.avis} fermer={() => vue.signaler('')} />
      {/* Version conflicts (a sync package, or a phone's write) wait over every screen. */}
      <DialogueConflit
        db={db}
        devise={vue.profil.devise}
        utilisateur={vue.compte.identifiant}
        signaler={vue.signaler}
        surDonneesModifiees={vue.surDonneesModifiees}
        resolutionCollaborateur={enEquipe ? collab.resolution : undefined}
      />
    </FournisseurDonnees>
  );
}
