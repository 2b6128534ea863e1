// The side bar of tablets (narrow, short names) and desktops.
import { BoutonEntree } from './BoutonEntree';
import type { ActionMenu, EntreeMenu } from './menus';

export function BarreLaterale({
  etroite,
  entrees,
  choisir,
}: {
  etroite: boolean;
  entrees: EntreeMenu[];
  choisir: (action: ActionMenu) => void;
}) {
  return (
    <nav className={`barre-laterale${etroite ? ' etroite' : ''}`} aria-label="Navigation principale">
      <ul>
        {entrees.map((e) => (
          <li key={e.cle}>
            <BoutonEntree entree={e} className="entree-laterale" choisir={choisir} />
          </li>
        ))}
      </ul>
    </nav>
  );
}
