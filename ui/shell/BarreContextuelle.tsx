// The phone's context bar over a screen: back, the screen's title and, where it has one, home.
import { Icone } from '../commun/Icone';
import type { EntreeRegistre } from './registre';

export function BarreContextuelle({
  registre,
  retour,
  accueil,
}: {
  registre: EntreeRegistre;
  retour: () => void;
  accueil: () => void;
}) {
  return (
    <div className="barre-contextuelle">
      <button type="button" className="bouton petit" onClick={retour}>
        <Icone nom="retour" /> Retour
      </button>
      <strong>{registre.titreDefaut}</strong>
      {registre.afficherBoutonAccueil ? (
        <button type="button" className="bouton petit" onClick={accueil}>
          <Icone nom="accueil" /> Accueil
        </button>
      ) : (
        <span />
      )}
    </div>
  );
}
