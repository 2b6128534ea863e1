// How a collaborator device resolves a version conflict met through the team server: keeping its
// own version sends it again with the force flag over the server's version; taking the server's
// sends nothing. Either way the queued changes of that record are dropped and the data reloaded.
// A conflict that stopped an action over several records (a group, of which nothing was made)
// keeps the action whole: keeping the device's side sends the whole group again, forced, with
// fresh ids; taking the server's drops the group, and the message says the action was not saved.
// Nothing is journaled here: the principal journals what it applies.
import type { ChangementGroupe } from '../../domain/groupe';
import {
  versionOuUn,
  type ChoixConflit,
  type Conflit,
  type ResolutionCollaborateur,
} from '../../store/conflits';
import type { Stockage } from '../../store/stockage';
import { ecrireFile, lireFile, type EntreeFile, type Mutation } from './fileHorsLigne';
import type { SessionCollaborateur } from './sessionCollaborateur';

/** The group's changes to send again: fresh ids, and the server's version as the base of the record at fault. */
function changementsARenvoyer(
  conflit: Conflit,
  mutations: readonly Mutation[],
  nouvelUuid: () => string,
): ChangementGroupe[] {
  return mutations.map((m) =>
    m.type === 'delete'
      ? { type: 'delete', table: m.table, id: String(m.id ?? '') }
      : {
          type: 'upsert',
          table: m.table,
          record: { ...m.record, op_uuid: nouvelUuid() },
          versionBase:
            m.table === conflit.table && m.record?.id === conflit.id
              ? versionOuUn(conflit.distant.version_enregistrement)
              : m.base_version,
        },
  );
}

const touche = (e: EntreeFile, conflit: Conflit, groupe: string | undefined) =>
  e.type === 'groupe'
    ? e.op_uuid === groupe
    : e.table === conflit.table && (e.record?.id ?? e.id) === conflit.id;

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
      if (choix === 'local') {
        const mutations = groupe.mutations as Mutation[];
        const r = await session.envoyerGroupe(changementsARenvoyer(conflit, mutations, nouvelUuid), true);
        if (!r.ok || r.horsLigne) throw new Error(r.message ?? "Résolution refusée par l'appareil maître.");
        const fiche = r.records.find((f) => f?.id === conflit.id);
        version = versionOuUn(fiche?.version_enregistrement);
        return {
          version,
          message: `Conflit résolu sur ${cible} (version locale conservée, action enregistrée).`,
        };
      }
      await session.rafraichir();
      return {
        version,
        message: `Conflit résolu sur ${cible} (version distante appliquée) : l'action n'a pas été enregistrée, refaites-la si besoin.`,
      };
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
