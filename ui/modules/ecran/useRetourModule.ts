// Registers the module screen's answer to the root's back request: it closes the first open
// layer and says it handled the request, or leaves the request to the root.
import { useEffect, useRef } from 'react';
import type { ProprietesEcranModule } from './proprietesEcran';
import { coucheAFermer, type Couche, type CouchesOuvertes } from './retour';

export function useRetourModule(
  enregistrerRetour: ProprietesEcranModule['enregistrerRetour'],
  couches: CouchesOuvertes,
  fermer: (couche: Couche) => void,
) {
  // The root keeps one handler for the screen's lifetime; it reads this render's layers.
  const retour = useRef<() => boolean>(() => false);
  retour.current = () => {
    const couche = coucheAFermer(couches);
    if (couche === null) return false;
    fermer(couche);
    return true;
  };
  useEffect(() => {
    enregistrerRetour(() => retour.current());
    return () => enregistrerRetour(null);
  }, [enregistrerRetour]);
}
