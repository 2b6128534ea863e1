// What changed in one store: the primary keys written in each module table by every committed
// write, whichever code wrote it. Dexie reports every committed read-write transaction of this
// window (and of the other tabs); one listener takes those reports and hands each store's share
// to its subscribers. Two uses sit on it: the screens' change feed (`surEcritures`), and the team
// server's copy (`suivreChangements`: a counter of writes, so that the copy is pushed only when
// something changed, and the keys written since it last looked, so that it re-reads only those
// rows).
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

/** Told of each committed write to a store: its module-table keys (empty for other tables). */
export type EcouteurEcritures = (cles: ClesModifiees) => void;

/** Adds the keys of one reported part; false when it names a range (a clear, a range delete). */
function ajouterCles(cles: Set<string>, arbre: IntervalTree): boolean {
  for (const { from, to } of RangeSet(arbre)) {
    if (from !== to || typeof from !== 'string') return false;
    cles.add(from);
  }
  return true;
}

/** Lays the keys of one report over `cles`, table by table. */
export function fusionnerCles(cles: ClesModifiees, ajout: ClesModifiees): void {
  for (const [table, ids] of ajout) {
    const dejaLa = cles.get(table);
    if (dejaLa === 'toute') continue;
    if (ids === 'toute') {
      cles.set(table, 'toute');
      continue;
    }
    const ensemble = dejaLa ?? new Set<string>();
    for (const id of ids) ensemble.add(id);
    cles.set(table, ensemble.size <= CLES_MAX_PAR_TABLE ? ensemble : 'toute');
  }
}

/** The module-table keys of one report for the store named `nom`; null when it is not named. */
function clesDuRapport(nom: string, recues: ObservabilitySet): ClesModifiees | null {
  const prefixe = `idb://${nom}/`;
  if (!Object.keys(recues).some((cle) => cle.startsWith(prefixe))) return null;
  const cles: ClesModifiees = new Map();
  // Dexie names a table's primary keys by the part "<table>/" and its deleted keys by
  // "<table>/:dels"; a deleted key is in both today, and reading both costs nothing.
  for (const m of MODULES) {
    for (const partie of [`${prefixe}${m.table}/`, `${prefixe}${m.table}/:dels`]) {
      const arbre = recues[partie];
      if (!arbre) continue;
      const dejaLa = cles.get(m.table);
      if (dejaLa === 'toute') continue;
      const ensemble = dejaLa ?? new Set<string>();
      const parCle = ajouterCles(ensemble, arbre) && ensemble.size <= CLES_MAX_PAR_TABLE;
      cles.set(m.table, parCle ? ensemble : 'toute');
    }
  }
  return cles;
}

// Subscribers by store name; the one Dexie listener is there while any subscriber is.
const abonnes = new Map<string, Set<EcouteurEcritures>>();

function distribuer(recues: ObservabilitySet) {
  for (const [nom, ecouteurs] of abonnes) {
    const cles = clesDuRapport(nom, recues);
    if (cles === null) continue;
    // A listener that throws must not keep the others from hearing the write.
    for (const e of [...ecouteurs]) {
      try {
        e(cles);
      } catch {
        // the failing listener's own screen reports its failures
      }
    }
  }
}

/** Calls `ecouteur` after each committed write to `db`; returns the unsubscription. */
export function surEcritures(db: BaseTekvor, ecouteur: EcouteurEcritures): () => void {
  if (abonnes.size === 0) Dexie.on('storagemutated', distribuer);
  const ecouteurs = abonnes.get(db.name) ?? new Set<EcouteurEcritures>();
  abonnes.set(db.name, ecouteurs);
  ecouteurs.add(ecouteur);
  return () => {
    ecouteurs.delete(ecouteur);
    if (ecouteurs.size === 0 && abonnes.get(db.name) === ecouteurs) abonnes.delete(db.name);
    if (abonnes.size === 0) Dexie.on('storagemutated').unsubscribe(distribuer);
  };
}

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

export function suivreChangements(db: BaseTekvor): SuiviChangements {
  let generation = 0;
  let cles: ClesModifiees = new Map();
  const arreter = surEcritures(db, (recues) => {
    generation += 1;
    fusionnerCles(cles, recues);
  });
  return {
    generation: () => generation,
    prendreClesModifiees() {
      const prises = cles;
      cles = new Map();
      return prises;
    },
    arreter,
  };
}
