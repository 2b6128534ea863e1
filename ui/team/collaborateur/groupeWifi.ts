// A collaborator device's action over several records (a payment: the ticket and a cash-book
// line): each record gets the envelope of a write made on this device, then the whole action goes
// to the team server as one grouped mutation, made all together or not at all.
import type { ChangementGroupe, ResultatGroupe } from '../../domain/groupe';
import { preparerRecord, type SourcesAcces } from './enveloppe';
import type { SessionCollaborateur } from './sessionCollaborateur';

export function enregistrerGroupeWifi(
  session: SessionCollaborateur,
  changements: readonly ChangementGroupe[],
  s: SourcesAcces,
): Promise<ResultatGroupe> {
  return session.envoyerGroupe(
    changements.map((c) =>
      c.type === 'upsert' ? { ...c, record: preparerRecord({ ...c.record }, c.versionBase, s) } : c,
    ),
  );
}
