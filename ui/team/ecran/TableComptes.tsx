// The accounts of this installation, with the owner's actions on each collaborator.
import type { Compte } from '../../domain/compte';
import { libelleRole } from '../../domain/roles';

interface Proprietes {
  comptes: readonly Compte[];
  inviter: (c: Compte) => void;
  basculer: (c: Compte) => void;
}

export function TableComptes({ comptes, inviter, basculer }: Proprietes) {
  return (
    <div className="tableau-defilant">
      <table className="tableau tableau-comptes">
        <thead>
          <tr>
            <th>Identifiant</th>
            <th>Nom</th>
            <th>Rôle</th>
            <th>Premier accès</th>
            <th>Statut</th>
            <th>Actions</th>
          </tr>
        </thead>
        <tbody>
          {comptes.map((c) => {
            const proprietaire = c.role === 'proprietaire';
            return (
              <tr key={c.id}>
                <td>{c.identifiant}</td>
                <td>{c.nom_complet}</td>
                <td>{libelleRole(c.role)}</td>
                <td>{proprietaire ? '—' : c.premier_acces ? 'À personnaliser' : 'Personnalisé'}</td>
                <td>{c.actif ? 'Actif' : 'Révoqué'}</td>
                <td>
                  {proprietaire ? (
                    'Maître'
                  ) : (
                    <span className="actions-compte">
                      {c.actif && (
                        <button type="button" className="bouton petit" onClick={() => inviter(c)}>
                          Inviter (15 min)
                        </button>
                      )}
                      <button
                        type="button"
                        className={c.actif ? 'bouton petit danger' : 'bouton petit'}
                        onClick={() => basculer(c)}
                      >
                        {c.actif ? 'Révoquer' : 'Réactiver'}
                      </button>
                    </span>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
