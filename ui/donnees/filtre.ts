// The part of a batch of changes one listener asked for: its tables, and its ids when it named
// some. Null when nothing of it concerns the listener.
import type { ChangementsDonnees } from './acces';

export function partieEcoutee(
  changements: ChangementsDonnees,
  tables: ReadonlySet<string>,
  ids: ReadonlySet<string> | null,
): ChangementsDonnees | null {
  let partie: Map<string, ReadonlySet<string> | 'toute'> | null = null;
  for (const [table, changes] of changements) {
    if (!tables.has(table)) continue;
    let retenus: ReadonlySet<string> | 'toute' = changes;
    if (ids !== null && changes !== 'toute') {
      retenus = new Set([...changes].filter((id) => ids.has(id)));
      if (retenus.size === 0) continue;
    }
    if (changes !== 'toute' && changes.size === 0) continue;
    partie ??= new Map();
    partie.set(table, retenus);
  }
  return partie;
}

/** A listener that hears only its part, as every access's `surChangements` hands it out. */
export function ecouteurFiltre(
  tables: readonly string[],
  ids: readonly string[] | undefined,
  ecouteur: (c: ChangementsDonnees) => void,
): (c: ChangementsDonnees) => void {
  const t = new Set(tables);
  const i = ids ? new Set(ids) : null;
  return (changements) => {
    const partie = partieEcoutee(changements, t, i);
    if (partie) ecouteur(partie);
  };
}
