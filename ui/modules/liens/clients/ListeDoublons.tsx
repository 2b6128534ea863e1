// "Ce client existe peut-être déjà": the clients that look like the one being saved, each with its
// phone and district, and a button to go to it instead.
import type { Enregistrement } from '../../../domain/definition';

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export function ListeDoublons(p: {
  readonly doublons: readonly Enregistrement[];
  readonly libelleOuvrir: string;
  readonly ouvrir: (client: Enregistrement) => void;
}) {
  return (
    <div className="doublons-client" role="alert">
      <p className="doublons-titre">Ce client existe peut-être déjà</p>
      <ul>
        {p.doublons.map((c) => (
          <li key={String(c.id)}>
            <span>
              <strong>{texte(c.nom_complet)}</strong>
              <span className="doublon-details">
                {[texte(c.code_client), texte(c.telephone), texte(c.quartier_zone)]
                  .filter(Boolean)
                  .join(' · ')}
              </span>
            </span>
            <button type="button" className="bouton" onClick={() => p.ouvrir(c)}>
              {p.libelleOuvrir}
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
