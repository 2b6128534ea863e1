// The filter another screen opened the list on, shown over the list until the user removes it.
import { libelleFiltre, type FiltreListe } from '../../domain/tableauDeBord/filtres';

export function PuceFiltre(p: { readonly filtre: FiltreListe; readonly onRetirer: () => void }) {
  return (
    <div className="puce-filtre" role="group" aria-label="Filtre de la liste">
      <span className="puce" data-testid="puce-filtre">
        {libelleFiltre(p.filtre)}
      </span>
      <button type="button" className="bouton" onClick={p.onRetirer}>
        Tout afficher
      </button>
    </div>
  );
}
