// The number input of `entier` and `montant` fields: digits only while typing (every keystroke is
// read as a number or ""), space-separated thousands once it loses the focus. No currency is shown.
import { useState, type InputHTMLAttributes } from 'react';
import { afficherNombre, lireNombreSaisi, type NombreSaisi } from '../../domain/nombres';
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
  className,
  ...reste
}: ProprietesChampNombre) {
  const [focus, setFocus] = useState(false);
  return (
    <input
      {...reste}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      className={['champ-nombre', className].filter(Boolean).join(' ')}
      value={afficherNombre(valeur, focus)}
      onChange={(e) => onChange(lireNombreSaisi(e.target.value))}
      onFocus={(e) => {
        setFocus(true);
        onFocus?.(e);
      }}
      onBlur={(e) => {
        setFocus(false);
        onBlur?.(e);
      }}
    />
  );
}
