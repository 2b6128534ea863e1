// Training mode: on from a module screen's offer or the training screen (which also opens the
// module), off from the training banner. The functions keep their identity: the module screen
// is handed them.
import { useCallback, useState } from 'react';

export function useFormation(ouvrirModule: (moduleId: string) => void) {
  const [active, setActive] = useState(false);
  const demarrer = useCallback(() => setActive(true), []);
  const demarrerDansModule = useCallback(
    (moduleId: string) => {
      setActive(true);
      ouvrirModule(moduleId);
    },
    [ouvrirModule],
  );
  const quitter = useCallback(() => setActive(false), []);
  return { active, demarrer, demarrerDansModule, quitter };
}
