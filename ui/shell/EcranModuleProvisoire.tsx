// Stands in for a module's screen until the generic list and form are in place.
import type { ProprietesEcranModule } from './ecranModule';
import { Icone } from './Icone';

export function EcranModuleProvisoire({ definition }: ProprietesEcranModule) {
  return (
    <section className="ecran ecran-module-provisoire">
      <h1 className="titre-ecran">
        <Icone nom={definition.icone} /> {definition.nom}
      </h1>
      <p className="carte texte-doux">Écran du module en préparation</p>
    </section>
  );
}
