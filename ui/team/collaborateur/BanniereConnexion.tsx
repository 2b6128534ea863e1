// The collaborator device's banner, on every screen while signed in: link state, who is signed
// in, changes waiting, and the two actions.
import { libelleRole } from '../../domain/roles';
import type { EtatCollaborateur } from './sessionCollaborateur';

interface Proprietes {
  etat: EtatCollaborateur;
  synchroniser: () => void;
  deconnecter: () => void;
}

export function BanniereConnexion({ etat, synchroniser, deconnecter }: Proprietes) {
  const compte = etat.compte ?? {};
  return (
    <div className={etat.enLigne ? 'banniere-connexion' : 'banniere-connexion hors-ligne'} role="status">
      <span className="texte">
        {etat.enLigne ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)'} ·{' '}
        {String(compte.nom_complet ?? '')} ({libelleRole(compte.role)})
        {etat.enAttente > 0 && ` · ${etat.enAttente} opération(s) en attente`}
      </span>
      <button type="button" className="bouton petit" onClick={synchroniser}>
        Synchroniser
      </button>
      <button type="button" className="bouton petit" onClick={deconnecter}>
        Déconnexion
      </button>
    </div>
  );
}
