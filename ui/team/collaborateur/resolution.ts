// How a collaborator device resolves a version conflict met through the team server: keeping its
// own version sends it again with the force flag over the server's version; taking the server's
// sends nothing. Either way the queued changes of that record are dropped and the data reloaded.
// A conflict that stopped an action over several records (a group, of which nothing was made)
// drops the action whole, and the message says it was not saved: forcing it would lay figures the
// device read before the other change (a stock, a balance) over the current ones, so a part could
// be taken twice or a payment lost. The user does the action again on the records as they are now.
// Nothing is journaled here: the principal journals what it applies.
import {
  versionOuUn,
  type ChoixConflit,
  type Conflit,
  type ResolutionCollaborateur,
} from '../../store/conflits';
import type { Stockage } from '../../store/stockage';
import { ecrireFile, lireFile, type EntreeFile } from './fileHorsLigne';
import type { SessionCollaborateur } from './sessionCollaborateur';

const touche = (e: EntreeFile, conflit: Conflit, groupe: string | undefined) =>
  e.type === 'groupe'
    ? e.op_uuid === groupe
    : e.table === conflit.table && (e.record?.id ?? e.id) === conflit.id;

/** What the user is told when an action over several records met a change made elsewhere. */
export const messageGroupeAbandonne = (cible: string) =>
  `Conflit sur ${cible} : l'action n'a pas été enregistrée, car cette fiche a changé ailleurs. Refaites-la sur les fiches à jour si besoin.`;

export function resolutionWifi(
  session: SessionCollaborateur,
  local: Stockage | undefined,
  nouvelUuid: () => string,
  maintenant: () => Date,
): ResolutionCollaborateur {
  return async (conflit: Conflit, choix: ChoixConflit) => {
    const groupe = conflit.groupe;
    const idGroupe = typeof groupe?.op_uuid === 'string' ? groupe.op_uuid : undefined;
    ecrireFile(
      local,
      lireFile(local).filter((e) => !touche(e, conflit, idGroupe)),
    );
    const versionServeur = versionOuUn(conflit.distant.version_enregistrement);
    let version = versionServeur;
    const cible = conflit.id.slice(0, 10);
    if (groupe && Array.isArray(groupe.mutations)) {
      await session.rafraichir();
      return { version, message: messageGroupeAbandonne(cible) };
    }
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
    return { version, message: `Conflit résolu sur ${cible} (${libelle}).` };
  };
}
