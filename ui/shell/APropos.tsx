// The about screen: the application, its public version and what it is for.
import { NOM_APPLICATION, VERSION_APPLICATION } from '../domain/application';

export const PHRASE_OBJET =
  'Pilotez hors ligne votre activité de technicien informatique (dépannage PC, installation logiciels, réseau local et vente matériel) : tickets atelier, barèmes, stocks pièces/matériel, clients TPE et caisse.';

export function APropos() {
  return (
    <section className="ecran apropos">
      <div className="carte carte-apropos">
        <img src="/medias/logos/logo-atelix-512.png" alt="Logo TEKVOR Atelix Pro" className="logo-apropos" />
        <h1 className="titre-ecran">À propos — {NOM_APPLICATION}</h1>
        <p className="texte-doux">Version publique {VERSION_APPLICATION}</p>
        <p>{PHRASE_OBJET}</p>
        <p>Version publique : {VERSION_APPLICATION}</p>
      </div>
    </section>
  );
}
