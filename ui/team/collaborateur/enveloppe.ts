// The envelope of a record written on a collaborator device, as the team server receives it: a
// fresh operation id, the version after the one it was read at, and the device's timestamps.
import type { Enregistrement } from '../../domain/definition';

export interface SourcesAcces {
  readonly nouvelUuid: () => string;
  readonly maintenant: () => Date;
}

/** The record as the server receives it: the envelope of a write made on this device. */
export function preparerRecord(
  record: Record<string, unknown>,
  versionBase: number | undefined,
  s: SourcesAcces,
): Enregistrement {
  const maintenant = s.maintenant().toISOString();
  const id = typeof record.id === 'string' && record.id !== '' ? record.id : s.nouvelUuid();
  return {
    ...record,
    id,
    op_uuid: s.nouvelUuid(),
    version_enregistrement: (versionBase ?? 0) + 1,
    cree_le: typeof record.cree_le === 'string' ? record.cree_le : maintenant,
    modifie_le: maintenant,
    est_exemple: record.est_exemple === true,
    est_formation: false,
  };
}
