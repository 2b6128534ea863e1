// How a linked action rewrites a record it read: the record's values with the store's envelope
// taken off (a fresh operation id and the next version are the store's to give), sent with the
// version it was read at, so that a change made meanwhile elsewhere refuses the whole action.
import type { Enregistrement } from '../definition';
import type { ChangementGroupe } from '../groupe';

/** Keys the store writes itself on every save. */
const ENVELOPPE = ['op_uuid', 'version_enregistrement', 'modifie_le'] as const;

/** The version a record was read at: a whole number from 1; anything else counts as 1. */
export function versionLue(e: Enregistrement): number {
  const v = e.version_enregistrement;
  return typeof v === 'number' && Number.isInteger(v) && v >= 1 ? v : 1;
}

/** The record read, changed by `valeurs`, as one change of a group checked against its version. */
export function modification(
  table: string,
  lu: Enregistrement,
  valeurs: Readonly<Record<string, unknown>>,
): ChangementGroupe {
  const record: Record<string, unknown> = { ...lu, ...valeurs };
  for (const cle of ENVELOPPE) delete record[cle];
  return { type: 'upsert', table, record, versionBase: versionLue(lu) };
}
