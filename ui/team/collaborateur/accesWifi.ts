// The records access on a collaborator device: reads come from the principal's latest copy
// (queued changes laid over it), saves and deletions go to the team server as mutations, and the
// change feed is the session's refreshes (`fil`). Training mode never comes here: it writes the
// device's own store.
import { correspondFiltre } from '../../domain/tableauDeBord/filtres';
import type { AccesDonnees } from '../../donnees/acces';
import { enregistrerGroupeWifi } from './groupeWifi';
import { preparerRecord, type SourcesAcces } from './enveloppe';
import type { SessionCollaborateur } from './sessionCollaborateur';

export function accesWifi(
  session: SessionCollaborateur,
  s: SourcesAcces,
  fil: Pick<AccesDonnees, 'surChangements'>,
): AccesDonnees {
  return {
    lire: async (table) => (session.etat().tables[table] ?? []).filter((r) => r.est_formation !== true),
    lireLies: async (table, cle, valeur) =>
      (session.etat().tables[table] ?? []).filter((r) => r.est_formation !== true && r[cle] === valeur),
    lireFiltres: async (table, filtres) =>
      (session.etat().tables[table] ?? []).filter(
        (r) => r.est_formation !== true && filtres.some((f) => correspondFiltre(f, r)),
      ),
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
    enregistrerGroupe: (changements) => enregistrerGroupeWifi(session, changements, s),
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
