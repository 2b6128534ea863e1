// One menu entry as a button: its icon and label, marked when it stands for the current screen.
import { Icone } from '../commun/Icone';
import type { ActionMenu, EntreeMenu } from './menus';

export function BoutonEntree({
  entree,
  className,
  choisir,
}: {
  entree: EntreeMenu;
  className?: string;
  choisir: (action: ActionMenu) => void;
}) {
  return (
    <button
      type="button"
      className={className}
      aria-current={entree.courant ? 'page' : undefined}
      title={entree.titre}
      onClick={() => choisir(entree.action)}
    >
      <Icone nom={entree.icone} />
      <span>{entree.libelle}</span>
    </button>
  );
}
