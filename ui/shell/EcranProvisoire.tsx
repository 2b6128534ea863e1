// Stands in for a screen whose content is not in place yet.
import { Icone } from '../commun/Icone';

export function EcranProvisoire({ titre, icone }: { titre: string; icone: string }) {
  return (
    <section className="ecran">
      <h1 className="titre-ecran">
        <Icone nom={icone} /> {titre}
      </h1>
      <p className="carte texte-doux">Écran en préparation</p>
    </section>
  );
}
