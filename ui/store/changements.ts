// What changed in one store since a caller last looked: a counter of committed writes, so that a
// caller can tell cheaply whether anything changed (the team server's copy is pushed only then),
// and the primary keys written in each module table, so that the copy re-reads only those rows.
// Dexie reports every committed read-write transaction of this window (and of the other tabs),
// whichever code wrote it.
import Dexie, { RangeSet, type IntervalTree, type ObservabilitySet } from 'dexie';
import { MODULES } from '../domain/definitions';
import type { BaseTekvor } from './db';

/**
 * Past this many keys a table counts as wholly changed: reading it whole is then about as quick
 * as fetching that many rows one by one, and the keys kept while nobody takes them stay bounded.
 */
export const CLES_MAX_PAR_TABLE = 1000;

/** Per module table written: the ids written (saved or deleted), or 'toute' to re-read it whole. */
export type ClesModifiees = Map<string, Set<string> | 'toute'>;

export interface SuiviChangements {
  /** Rises by one at each committed write to the store. */
  generation(): number;
  /**
   * The module-table keys written since the previous call, which are forgotten: a write committed
   * after this call is in the next one. Other tables (accounts, journal, meta) are not followed.
   */
  prendreClesModifiees(): ClesModifiees;
  arreter(): void;
}

/** Adds the keys of one reported part; false when it names a range (a clear, a range delete). */
function ajouterCles(cles: Set<string>, arbre: IntervalTree): boolean {
  for (const { from, to } of RangeSet(arbre)) {
    if (from !== to || typeof from !== 'string') return false;
    cles.add(from);
  }
  return true;
}

export function suivreChangements(db: BaseTekvor): SuiviChangements {
  let generation = 0;
  let cles: ClesModifiees = new Map();
  const prefixe = `idb://${db.name}/`;
  // Dexie names a table's primary keys by the part "<table>/" and its deleted keys by
  // "<table>/:dels"; a deleted key is in both today, and reading both costs nothing.
  const parties = MODULES.flatMap((m) => [
    [`${prefixe}${m.table}/`, m.table],
    [`${prefixe}${m.table}/:dels`, m.table],
  ]);

  const ecouteur = (recues: ObservabilitySet) => {
    if (!Object.keys(recues).some((cle) => cle.startsWith(prefixe))) return;
    generation += 1;
    for (const [partie, table] of parties) {
      const arbre = recues[partie];
      if (!arbre) continue;
      const dejaLa = cles.get(table);
      if (dejaLa === 'toute') continue;
      const ensemble = dejaLa ?? new Set<string>();
      const parCle = ajouterCles(ensemble, arbre) && ensemble.size <= CLES_MAX_PAR_TABLE;
      cles.set(table, parCle ? ensemble : 'toute');
    }
  };
  Dexie.on('storagemutated', ecouteur);
  return {
    generation: () => generation,
    prendreClesModifiees() {
      const prises = cles;
      cles = new Map();
      return prises;
    },
    arreter: () => Dexie.on('storagemutated').unsubscribe(ecouteur),
  };
}
