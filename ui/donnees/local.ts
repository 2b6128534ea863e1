// The access of the owner's device (and of training mode on any device): the store. Writes are
// journaled outside training mode; the change feed is the store's committed writes, so a phone's
// change applied by the team cycle, an import, a restore and a save in another screen all reach
// the listeners the same way.
import type { BaseTekvor } from '../store/db';
import { surEcritures } from '../store/changements';
import { appliquerGroupe } from '../store/groupes';
import { lireEnregistrementsFiltres } from '../store/lectureFiltree';
import {
  lireEnregistrementsLies,
  lireEnregistrementsModule,
  lireEnregistrementsParIds,
} from '../store/lecture';
import {
  enregistrerEnregistrement,
  enregistrerEnregistrements,
  supprimerEnregistrements,
} from '../store/records';
import type { AccesDonnees, ContexteAcces } from './acces';
import { ecouteurFiltre } from './filtre';

export function accesLocal(db: BaseTekvor, ctx: ContexteAcces): AccesDonnees {
  return {
    lire: (table) => lireEnregistrementsModule(db, table, ctx.formation),
    lireParIds: (table, ids) => lireEnregistrementsParIds(db, table, ids, ctx.formation),
    lireLies: (table, cle, valeur) => lireEnregistrementsLies(db, table, cle, valeur, ctx.formation),
    lireFiltres: (table, filtres) => lireEnregistrementsFiltres(db, table, filtres, ctx.formation),
    enregistrer: async (table, record) => {
      const stocke = await enregistrerEnregistrement(db, table, record, ctx.utilisateur, ctx.formation);
      return { ok: true, record: stocke };
    },
    enregistrerLot: async (table, records) => {
      const stockes = await enregistrerEnregistrements(db, table, records, ctx.utilisateur, ctx.formation);
      return stockes.map((record) => ({ ok: true, record }));
    },
    enregistrerGroupe: (changements) =>
      appliquerGroupe(db, changements, ctx.utilisateur, undefined, ctx.formation),
    supprimer: async (table, ids) => {
      await supprimerEnregistrements(db, table, ids, ctx.utilisateur);
      return { ok: true };
    },
    surChangements: (tables, ecouteur, ids) => surEcritures(db, ecouteurFiltre(tables, ids, ecouteur)),
  };
}
