// A counter of committed writes to one store, so that a caller can tell cheaply whether anything
// changed since it last looked (the team server's copy is rebuilt only then). Dexie reports every
// committed read-write transaction of this window, whichever code wrote it.
import Dexie from 'dexie';
import type { BaseTekvor } from './db';

export interface SuiviChangements {
  /** Rises by one at each committed write to the store. */
  generation(): number;
  arreter(): void;
}

export function suivreChangements(db: BaseTekvor): SuiviChangements {
  let generation = 0;
  const prefixe = `idb://${db.name}/`;
  const ecouteur = (parties: Record<string, unknown>) => {
    if (Object.keys(parties).some((cle) => cle.startsWith(prefixe))) generation += 1;
  };
  Dexie.on('storagemutated', ecouteur);
  return {
    generation: () => generation,
    arreter: () => Dexie.on('storagemutated').unsubscribe(ecouteur),
  };
}
