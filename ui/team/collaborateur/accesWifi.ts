// The records access on a collaborator device: reads come from the principal's latest copy
// (queued changes laid over it), saves and deletions go to the team server as mutations, and the
// change feed is the session's refreshes (`fil`). Training mode never comes here: it writes the
// device's own store.
import type { Enregistrement } from '../../domain/definition';
import type { AccesDonnees } from '../../donnees/acces';
import type { SessionCollaborateur } from './session';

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

export function accesWifi(
  session: SessionCollaborateur,
  s: SourcesAcces,
  fil: Pick<AccesDonnees, 'surChangements'>,
): AccesDonnees {
  return {
    lire: async (table) => (session.etat().tables[table] ?? []).filter((r) => r.est_formation !== true),
    enregistrer: async (table, record, versionBase) => {
      const prepare = preparerRecord(record, versionBase, s);
      const r = await session.envoyerMutation({
        type: 'upsert',
        table,
        record: prepare,
        baseVersion: versionBase,
      });
      return {
        ok: r.ok,
        conflit: r.conflit,
        message: r.message,
        record: r.ok ? (r.record ?? prepare) : undefined,
      };
    },
    supprimer: async (table, ids) => {
      for (const id of ids) {
        const r = await session.envoyerMutation({ type: 'delete', table, id });
        if (!r.ok) return { ok: false, message: r.message ?? 'Suppression refusée.' };
      }
      return { ok: true };
    },
    operationsEnAttente: () => session.etat().enAttente,
    surChangements: fil.surChangements,
  };
}
