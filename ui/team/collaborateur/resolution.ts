// How a collaborator device resolves a version conflict met through the team server: keeping its
// own version sends it again with the force flag over the server's version; taking the server's
// sends nothing. Either way the queued changes of that record are dropped and the data reloaded.
// Nothing is journaled here: the principal journals what it applies.
import {
  versionOuUn,
  type ChoixConflit,
  type Conflit,
  type ResolutionCollaborateur,
} from '../../store/conflits';
import type { Stockage } from '../../store/stockage';
import { ecrireFile, lireFile } from './fileHorsLigne';
import type { SessionCollaborateur } from './session';

export function resolutionWifi(
  session: SessionCollaborateur,
  local: Stockage | undefined,
  nouvelUuid: () => string,
  maintenant: () => Date,
): ResolutionCollaborateur {
  return async (conflit: Conflit, choix: ChoixConflit) => {
    ecrireFile(
      local,
      lireFile(local).filter((m) => !(m.table === conflit.table && (m.record?.id ?? m.id) === conflit.id)),
    );
    const versionServeur = versionOuUn(conflit.distant.version_enregistrement);
    let version = versionServeur;
    if (choix === 'local') {
      version = versionServeur + 1;
      const record = {
        ...conflit.local,
        op_uuid: nouvelUuid(),
        version_enregistrement: version,
        modifie_le: maintenant().toISOString(),
      };
      const r = await session.envoyerMutation(
        { type: 'upsert', table: conflit.table, record, baseVersion: versionServeur },
        true,
      );
      if (!r.ok || r.horsLigne) throw new Error(r.message ?? "Résolution refusée par l'appareil maître.");
    } else {
      await session.rafraichir();
    }
    const libelle = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
    return { version, message: `Conflit résolu sur ${conflit.id.slice(0, 10)} (${libelle}).` };
  };
}
