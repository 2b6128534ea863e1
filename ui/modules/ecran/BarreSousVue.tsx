// The bar over the record view and the form: on a phone "Retour", the title and a closing
// button; on larger screens one "Retour à la liste". Every button leaves the sub-view.
import type { DefinitionModule } from '../../domain/definition';

interface ProprietesBarreSousVue {
  readonly definition: DefinitionModule;
  readonly sousVue: 'fiche' | 'formulaire';
  /** The form edits a stored record (else it creates one). */
  readonly edition: boolean;
  readonly modeTelephone: boolean;
  readonly onQuitter: () => void;
}

export function BarreSousVue({
  definition: def,
  sousVue,
  edition,
  modeTelephone,
  onQuitter,
}: ProprietesBarreSousVue) {
  if (!modeTelephone)
    return (
      <div className="barre-sous-vue">
        <button type="button" className="bouton" onClick={onQuitter}>
          Retour à la liste
        </button>
      </div>
    );
  const titre =
    sousVue === 'formulaire'
      ? `${edition ? 'Modifier' : 'Nouveau'} · ${def.objetCentral}`
      : `Fiche · ${def.objetCentral}`;
  return (
    <div className="barre-sous-vue telephone">
      <button type="button" className="bouton" onClick={onQuitter}>
        Retour
      </button>
      <strong>{titre}</strong>
      <button type="button" className="bouton" onClick={onQuitter}>
        {sousVue === 'formulaire' ? 'Annuler' : 'Fermer'}
      </button>
    </div>
  );
}
