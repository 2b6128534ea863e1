// A drawer: a menu panel of titled sections, laid over the screen without a backdrop.
import { BoutonEntree } from './BoutonEntree';
import type { ActionMenu, SectionMenu } from './menus';

export function Tiroir({
  className,
  nom,
  sections,
  choisir,
}: {
  className: string;
  nom: string;
  sections: SectionMenu[];
  choisir: (action: ActionMenu) => void;
}) {
  return (
    <nav className={`tiroir ${className}`} aria-label={nom}>
      {sections.map((s) => (
        <div key={s.titre} className="section-tiroir">
          <h2>{s.titre}</h2>
          <ul>
            {s.entrees.map((e) => (
              <li key={e.cle}>
                <BoutonEntree entree={e} className="entree-tiroir" choisir={choisir} />
              </li>
            ))}
          </ul>
        </div>
      ))}
    </nav>
  );
}
