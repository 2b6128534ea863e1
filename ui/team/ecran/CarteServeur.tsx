// The server card at the top of the team screen: state, start/stop, the connected devices.
import { libelleRole } from '../../domain/roles';
import type { EquipePrincipal } from '../principal/useEquipePrincipal';

const heure = (ms: number) =>
  new Date(ms).toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit', second: '2-digit' });

export function CarteServeur({ equipe }: { equipe: EquipePrincipal }) {
  const { statut } = equipe;
  return (
    <section className="carte carte-serveur" aria-labelledby="titre-serveur">
      <h2 id="titre-serveur">Partage Wi-Fi local multi-appareils</h2>
      <p>
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent
        via leur navigateur ou QR Code sur le même réseau Wi-Fi.
      </p>
      <div className="rangee-boutons">
        <span className={statut.actif ? 'badge-serveur actif' : 'badge-serveur'}>
          {statut.actif ? `Actif · ${statut.url_base}` : 'Serveur Wi-Fi arrêté'}
        </span>
        <button
          type="button"
          className={statut.actif ? 'bouton danger' : 'bouton principal'}
          disabled={equipe.basculeEnCours}
          onClick={() => void equipe.basculerServeur()}
        >
          {equipe.basculeEnCours
            ? statut.actif
              ? 'Arrêt du partage…'
              : 'Démarrage du partage…'
            : statut.actif
              ? 'Arrêter le partage Wi-Fi'
              : 'Activer le partage Wi-Fi local'}
        </button>
      </div>
      {equipe.refusees.length > 0 && (
        <div className="boite-info alerte" role="alert">
          {equipe.refusees.length} modification(s) envoyée(s) par un collaborateur n'ont pas pu être
          appliquées et sont mises de côté :
          <ul>
            {equipe.refusees.slice(-5).map((r, i) => (
              <li key={i}>
                {String(r.mutation.utilisateur ?? 'collaborateur')} · {String(r.mutation.type)}{' '}
                {String(r.mutation.table)} — {r.raison}
              </li>
            ))}
          </ul>
        </div>
      )}
      {statut.actif && (
        <div className="appareils-connectes">
          <h3>Appareils secondaires connectés ({statut.sessions.length})</h3>
          {statut.sessions.length === 0 ? (
            <p className="texte-doux">
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui
              son QR Code ou son lien d'invitation (15 min).
            </p>
          ) : (
            <div className="tableau-defilant">
              <table className="tableau">
                <thead>
                  <tr>
                    <th>Collaborateur</th>
                    <th>Rôle</th>
                    <th>Appareil</th>
                    <th>Dernière activité</th>
                    <th>Action</th>
                  </tr>
                </thead>
                <tbody>
                  {statut.sessions.map((s) => (
                    <tr key={s.token}>
                      <td>
                        {s.nom_complet} ({s.identifiant})
                      </td>
                      <td>{libelleRole(s.role)}</td>
                      <td>{s.device_label}</td>
                      <td>{heure(s.derniere_activite_ms)}</td>
                      <td>
                        <button
                          type="button"
                          className="bouton petit danger"
                          onClick={() => void equipe.revoquerAppareil(s)}
                        >
                          Révoquer cet appareil
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </div>
      )}
    </section>
  );
}
