// The number input of `entier` and `montant` fields: plain digits while it is being edited (every
// keystroke is read as a number or ""), space-separated thousands once it loses the focus. No
// currency is shown.
//
// The switch between the two texts must not cost the user what the browser did for them: a Tab
// selects the whole text, so typing replaces the amount; a click places the caret between two
// digits, which stay the same two digits. And what was typed stays on screen as typed, even when
// it is not a number yet ("-" on the way to "-500").
import { useRef, useState, type InputHTMLAttributes } from 'react';
import {
  afficherNombre,
  lireNombreSaisi,
  nettoyerNombreSaisi,
  positionApresNettoyage,
  reporterSelection,
  type NombreSaisi,
} from '../../domain/nombres';
import './champs.css';

export interface ProprietesChampNombre extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'value' | 'defaultValue' | 'onChange' | 'type'
> {
  /** The value held by the form: a number or "". */
  readonly valeur: unknown;
  /** Called with the value read from every keystroke. */
  readonly onChange: (valeur: NombreSaisi) => void;
}

export function ChampNombre({
  valeur,
  onChange,
  onFocus,
  onBlur,
  onMouseDown,
  className,
  ...reste
}: ProprietesChampNombre) {
  // The plain text being edited; null while the input shows the grouped value.
  const [saisie, setSaisie] = useState<string | null>(null);
  // A press of the pointer is focusing the input: the browser places the caret only when the press
  // ends, so the switch to plain text waits for it.
  const pressionEnCours = useRef(false);

  // The typed text is shown while it still reads as the form's value; a value changed from
  // elsewhere shows as that value.
  const texte =
    saisie !== null && lireNombreSaisi(saisie) === valeur ? saisie : afficherNombre(valeur, saisie !== null);

  // The new text is written and the selection set at once, in the same event, so that nothing
  // (a key already on its way, a select-all) lands between the two.
  function ecrire(input: HTMLInputElement, nouveau: string, debut: number, fin: number) {
    input.value = nouveau;
    input.setSelectionRange(debut, fin);
    setSaisie(nouveau);
  }

  function commencerSaisie(input: HTMLInputElement) {
    const brut = afficherNombre(valeur, true);
    const [debut, fin] = reporterSelection(
      input.value,
      input.selectionStart ?? 0,
      input.selectionEnd ?? 0,
      brut,
    );
    ecrire(input, brut, debut, fin);
  }

  return (
    <input
      {...reste}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      className={['champ-nombre', className].filter(Boolean).join(' ')}
      value={texte}
      onChange={(e) => {
        const input = e.target;
        const propre = nettoyerNombreSaisi(input.value);
        const curseur = positionApresNettoyage(input.value, input.selectionStart ?? input.value.length);
        if (propre !== input.value) ecrire(input, propre, curseur, curseur);
        else setSaisie(propre);
        onChange(lireNombreSaisi(propre));
      }}
      onMouseDown={(e) => {
        const input = e.currentTarget;
        if (input !== document.activeElement) {
          pressionEnCours.current = true;
          window.addEventListener(
            'mouseup',
            () => {
              if (!pressionEnCours.current) return;
              pressionEnCours.current = false;
              if (input === document.activeElement) commencerSaisie(input);
            },
            { once: true },
          );
        }
        onMouseDown?.(e);
      }}
      onFocus={(e) => {
        if (!pressionEnCours.current) commencerSaisie(e.currentTarget);
        onFocus?.(e);
      }}
      onBlur={(e) => {
        pressionEnCours.current = false;
        setSaisie(null);
        onBlur?.(e);
      }}
    />
  );
}
