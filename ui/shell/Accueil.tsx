// Home screen: the five modules in their fixed order.
import { MODULES } from '../modules/definitions';

export function Accueil() {
  return (
    <main className="accueil">
      <header className="accueil-entete">
        <img src="/medias/logos/logo-atelix-hdr.svg" alt="" />
        <div>
          <h1>TEKVOR Atelix Pro</h1>
          <p>Atelier informatique : tickets, tarifs, stock, clients et caisse</p>
        </div>
      </header>
      <ul className="grille-modules" aria-label="Modules">
        {MODULES.map((m) => (
          <li key={m.id} className="carte-module">
            <img src={`/icones/${m.icone}.svg`} alt="" />
            <div>
              <strong>{m.nomCourt ?? m.nom}</strong>
              <span>{m.nom}</span>
            </div>
          </li>
        ))}
      </ul>
    </main>
  );
}
