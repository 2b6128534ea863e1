// The screen on show in the shell's main area, chosen by the navigation state.
import { useState } from 'react';
import { MODULES } from '../domain/definitions';
import { apprenantDuCompte } from '../domain/formation';
import { EcranFormation } from '../documents/formation/EcranFormation';
import { nomTitulaireSuggere } from '../documents/formation/titre';
import { EcranEquipe } from '../team/ecran/EcranEquipe';
import { lireEtatSauvegarde } from '../store/etatSauvegarde';
import { Accueil } from './Accueil';
import { APropos } from './APropos';
import { Aide } from './Aide';
import { Journal } from './Journal';
import { Parametres } from './Parametres';
import type { ProprietesCoquille } from './proprietesCoquille';

export type ProprietesEcranCourant = Omit<ProprietesCoquille, 'presentation'> & {
  presentation: Omit<ProprietesCoquille['presentation'], 'theme' | 'fenetre'>;
  modeTelephone: boolean;
};

export function EcranCourant(p: ProprietesEcranCourant) {
  const { nav, actions, modeTelephone } = p;
  const { compte, permissions, profil } = p.appareil;
  const { formation } = p.presentation;
  // The journal's last verification outlives its screen, which is drawn afresh at every visit.
  const [resultatJournal, setResultatJournal] = useState('');
  const EcranModule = p.services.EcranModule;
  const moduleCourant = MODULES.find((m) => m.id === nav.moduleId) ?? MODULES[0];
  // One slot per screen, so that moving between two screens always draws the new one afresh.
  return (
    <>
      {nav.ecran === 'accueil' && (
        <Accueil
          profil={profil}
          compte={compte}
          permissions={permissions}
          collaborateur={p.appareil.collaborateur}
          compteurs={p.appareil.compteurs}
          modeTelephone={modeTelephone}
          ouvrirModule={actions.ouvrirModule}
          ouvrirAide={() => actions.ouvrirEcran('aide')}
          lireSauvegarde={p.appareil.collaborateur ? undefined : () => lireEtatSauvegarde(p.db)}
          ouvrirSauvegarde={
            permissions.peutGererParametres ? () => actions.ouvrirEcran('parametres') : undefined
          }
          chargerExemples={async () => {
            await p.services.genererExemples(p.db, compte.identifiant);
            await actions.rafraichirCompteurs();
          }}
        />
      )}
      {nav.ecran === 'module' && (
        <EcranModule
          key={`${moduleCourant.id}|${formation}`}
          definition={moduleCourant}
          compte={compte}
          permissions={permissions}
          devise={profil.devise}
          structure={profil}
          formation={formation}
          intention={nav.intention}
          baseCloture={p.appareil.collaborateur ? undefined : p.db}
          {...p.module}
        />
      )}
      {nav.ecran === 'aide' && (
        <Aide ouvrirModule={actions.ouvrirModule} ouvrirFormation={() => actions.ouvrirEcran('formation')} />
      )}
      {nav.ecran === 'apropos' && <APropos />}
      {nav.ecran === 'journal' && (
        <Journal key={p.visite} db={p.db} resultat={resultatJournal} setResultat={setResultatJournal} />
      )}
      {nav.ecran === 'parametres' && (
        <Parametres
          affichage={p.presentation.affichage}
          changerAffichage={actions.changerAffichage}
          modeTelephone={modeTelephone}
          db={p.db}
          utilisateur={compte.identifiant}
          surDonneesModifiees={() => void actions.rafraichirCompteurs()}
          profil={profil}
          stockage={p.services.local}
          surProfilEnregistre={actions.changerProfil}
          lancerCycleWifi={p.equipe.declencherCycle}
        />
      )}
      {nav.ecran === 'formation' && (
        <EcranFormation
          key={p.visite}
          db={p.db}
          apprenant={apprenantDuCompte(compte)}
          nomTitulaire={nomTitulaireSuggere(compte, profil)}
          profil={profil}
          demarrerFormation={actions.demarrerFormation}
        />
      )}
      {nav.ecran === 'equipe' && (
        <EcranEquipe
          key={p.visite}
          db={p.db}
          equipe={p.equipe}
          profil={profil}
          nomProprietaire={compte.nom_complet}
          utilisateur={compte.identifiant}
          surDonneesModifiees={p.module.surDonneesModifiees}
        />
      )}
    </>
  );
}
