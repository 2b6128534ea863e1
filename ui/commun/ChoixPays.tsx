// The country and currency choice, the same list wherever the company's country is set.
import { libellePays, PAYS } from '../domain/pays';

export function ChoixPays(p: { libelle: string; valeur: string; changer: (code: string) => void }) {
  return (
    <label className="champ">
      <span className="libelle">{p.libelle}</span>
      <select value={p.valeur} onChange={(e) => p.changer(e.target.value)}>
        {PAYS.map((pays) => (
          <option key={pays.code} value={pays.code}>
            {libellePays(pays)}
          </option>
        ))}
      </select>
    </label>
  );
}
