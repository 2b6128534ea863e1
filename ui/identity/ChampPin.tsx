// A PIN input: hidden digits, numeric keyboard, anything but digits dropped, six at most.
import { useId, type Ref } from 'react';
import { filtrerPin } from './pin';

interface Proprietes {
  libelle: string;
  valeur: string;
  surChangement: (pin: string) => void;
  placeholder?: string;
  desactive?: boolean;
  /** The input, for a screen that puts the focus in it. */
  saisieRef?: Ref<HTMLInputElement>;
}

export function ChampPin({ libelle, valeur, surChangement, placeholder, desactive, saisieRef }: Proprietes) {
  const id = useId();
  return (
    <div className="champ">
      <label className="libelle" htmlFor={id}>
        {libelle}
      </label>
      <input
        ref={saisieRef}
        id={id}
        type="password"
        inputMode="numeric"
        autoComplete="off"
        maxLength={6}
        placeholder={placeholder}
        disabled={desactive}
        value={valeur}
        onChange={(e) => surChangement(filtrerPin(e.target.value))}
      />
    </div>
  );
}
