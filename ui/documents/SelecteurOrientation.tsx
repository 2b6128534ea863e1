// Portrait or landscape for one kind of document, as a radio group. The full form names the
// recommended orientation; the compact one fits in tool bars.
import { useRef, type KeyboardEvent } from 'react';
import { libelleCourtOrientation, ORIENTATIONS, orientationRecommandee } from './geometrie';
import type { Orientation, TypeDocument } from './types';
import './selecteurOrientation.css';

interface Proprietes {
  type: TypeDocument;
  valeur: Orientation;
  onChange: (o: Orientation) => void;
  compact?: boolean;
}

export function SelecteurOrientation({ type, valeur, onChange, compact = false }: Proprietes) {
  const boutons = useRef<(HTMLButtonElement | null)[]>([]);

  // Arrow keys move the choice, as in any radio group.
  function clavier(e: KeyboardEvent<HTMLDivElement>) {
    const pas = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[e.key];
    if (!pas) return;
    e.preventDefault();
    const i = (ORIENTATIONS.indexOf(valeur) + pas + ORIENTATIONS.length) % ORIENTATIONS.length;
    onChange(ORIENTATIONS[i]);
    boutons.current[i]?.focus();
  }

  return (
    <div
      role="radiogroup"
      aria-label="Orientation du document A4 (impression et PDF)"
      className={compact ? 'selecteur-orientation compact' : 'selecteur-orientation'}
      onKeyDown={clavier}
    >
      <span className="selecteur-orientation-libelle">Orientation :</span>
      {ORIENTATIONS.map((o, i) => (
        <button
          key={o}
          ref={(b) => {
            boutons.current[i] = b;
          }}
          type="button"
          role="radio"
          aria-checked={o === valeur}
          tabIndex={o === valeur ? 0 : -1}
          className={o === valeur ? 'bouton petit actif' : 'bouton petit'}
          onClick={() => onChange(o)}
        >
          {libelleCourtOrientation(o)}
        </button>
      ))}
      {!compact && (
        <span className="selecteur-orientation-recommande">
          (Recommandé : {libelleCourtOrientation(orientationRecommandee(type))})
        </span>
      )}
    </div>
  );
}
