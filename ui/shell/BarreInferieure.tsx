// The phone's bottom bar: its module entries, then "Plus", which opens or closes the Plus drawer.
import { Icone } from '../commun/Icone';
import { BoutonEntree } from './BoutonEntree';
import type { ActionMenu, EntreeMenu } from './menus';

export function BarreInferieure({
  entrees,
  choisir,
  plusOuvert,
  basculerPlus,
}: {
  entrees: EntreeMenu[];
  choisir: (action: ActionMenu) => void;
  plusOuvert: boolean;
  basculerPlus: () => void;
}) {
  return (
    <nav className="barre-inferieure" aria-label="Navigation mobile">
      {entrees.map((e) => (
        <BoutonEntree key={e.cle} entree={e} choisir={choisir} />
      ))}
      <button type="button" aria-expanded={plusOuvert} onClick={basculerPlus}>
        <Icone nom="bouton-plus" />
        <span>Plus</span>
      </button>
    </nav>
  );
}
