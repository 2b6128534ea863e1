// The home screen's copy of the records it counts, by table and id, and how a change named by the
// feed is laid over it: found records replace their copy (or join), absent ones leave. Pure, so
// an update costs the records changed, never a read of the whole table.
import type { Enregistrement } from '../../domain/definition';

export type ParId = ReadonlyMap<string, Enregistrement>;

export function parId(enregistrements: readonly Enregistrement[]): ParId {
  return new Map(enregistrements.map((e) => [String(e.id), e]));
}

/**
 * `actuels` with `trouves` laid over and `absents` removed; a found record `garder` refuses
 * leaves too (a cash operation moved to another day).
 */
export function appliquerLecture(
  actuels: ParId,
  trouves: readonly Enregistrement[],
  absents: readonly string[],
  garder: (e: Enregistrement) => boolean = () => true,
): ParId {
  const suivant = new Map(actuels);
  for (const id of absents) suivant.delete(id);
  for (const e of trouves) {
    if (garder(e)) suivant.set(String(e.id), e);
    else suivant.delete(String(e.id));
  }
  return suivant;
}
