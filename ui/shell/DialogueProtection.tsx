// Asked before leaving a module form with unsaved input. Escape keeps the user on the form.
import { Dialogue } from '../commun/Dialogue';

export function DialogueProtection({ continuer, quitter }: { continuer: () => void; quitter: () => void }) {
  return (
    <Dialogue nom="Quitter le formulaire en cours" fermer={continuer}>
      <h2>Modifications non enregistrées</h2>
      <p>
        Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce
        formulaire ou quitter sans enregistrer ?
      </p>
      <div className="actions-modal">
        <button type="button" className="bouton principal" onClick={continuer}>
          Continuer la saisie
        </button>
        <button type="button" className="bouton danger" onClick={quitter}>
          Quitter sans enregistrer
        </button>
      </div>
    </Dialogue>
  );
}
