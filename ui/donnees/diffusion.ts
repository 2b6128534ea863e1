// A change feed for an access whose changes are not the store's writes (a phone's copy of the
// team's data, a test): whoever knows of a change hands it to `emettre`, each listener hears its
// part.
import type { AccesDonnees, ChangementsDonnees } from './acces';
import { ecouteurFiltre } from './filtre';

export interface Diffusion {
  readonly surChangements: AccesDonnees['surChangements'];
  readonly emettre: (changements: ChangementsDonnees) => void;
}

export function creerDiffusion(): Diffusion {
  const ecouteurs = new Set<(c: ChangementsDonnees) => void>();
  return {
    surChangements(tables, ecouteur, ids) {
      const filtre = ecouteurFiltre(tables, ids, ecouteur);
      ecouteurs.add(filtre);
      return () => void ecouteurs.delete(filtre);
    },
    emettre(changements) {
      for (const e of [...ecouteurs]) e(changements);
    },
  };
}
