// A PIN input: hidden digits, numeric keyboard, anything but digits dropped, six at most.
import { useId } from 'react';
import { filtrerPin } from './pin';

interface Proprietes {
  libelle: string;
  valeur: string;
  surChangement: (pin: string) => void;
  placeholder?: string;
  desactive?: boolean;
}

export function ChampPin({ libelle, valeur, surChangement, placeholder, desactive }: Proprietes) {
  const id = useId();
  return (
    <div className="champ">
      <label className="libelle" htmlFor={id}>
        {libelle}
      </label>
      <input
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
