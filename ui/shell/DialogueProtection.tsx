// Asked before leaving a module form with unsaved input.
import { useEffect, useRef } from 'react';

export function DialogueProtection({ continuer, quitter }: { continuer: () => void; quitter: () => void }) {
  const premier = useRef<HTMLButtonElement>(null);
  useEffect(() => premier.current?.focus(), []);
  return (
    <div className="fond-modal">
      <div
        className="carte modal"
        role="dialog"
        aria-modal="true"
        aria-label="Quitter le formulaire en cours"
      >
        <h2>Modifications non enregistrées</h2>
        <p>
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce
          formulaire ou quitter sans enregistrer ?
        </p>
        <div className="actions-modal">
          <button ref={premier} type="button" className="bouton principal" onClick={continuer}>
            Continuer la saisie
          </button>
          <button type="button" className="bouton danger" onClick={quitter}>
            Quitter sans enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
