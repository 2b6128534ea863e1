// How the module screen reads, saves and deletes a module's records. The screen takes one such
// access object, so that another device can swap every path at once; on this device (and in
// training mode) the store's reading and record operations do the work, journaling outside
// training mode.
import type { Enregistrement } from '../../domain/definition';
import type { BaseTekvor } from '../../store/db';
import { lireEnregistrementsModule, lireEnregistrementsParIds } from '../../store/lecture';
import {
  enregistrerEnregistrement,
  enregistrerEnregistrements,
  supprimerEnregistrements,
} from '../../store/records';
import type { CheminEnregistrement, ResultatEnregistrement } from '../formulaire/cheminEnregistrement';

/** A refused deletion carries the text the banner shows. */
export type ResultatSuppression = { readonly ok: true } | { readonly ok: false; readonly message: string };

export interface AccesEnregistrements {
  /** The records the list shows: the training ones in training mode, the others otherwise. */
  readonly lire: (table: string) => Promise<Enregistrement[]>;
  /**
   * Some records by id, under the same rule as `lire`; `absents` are the ids the list must drop.
   * Where the device cannot read by id, the list reads everything again.
   */
  readonly lireParIds?: (
    table: string,
    ids: readonly string[],
  ) => Promise<{ trouves: Enregistrement[]; absents: string[] }>;
  readonly enregistrer: CheminEnregistrement;
  /**
   * New records saved in order, all or none (a failure saves none); one result per record. Only
   * where the device can group writes: without it they go one by one through `enregistrer`.
   */
  readonly enregistrerLot?: (
    table: string,
    records: readonly Record<string, unknown>[],
  ) => Promise<readonly ResultatEnregistrement[]>;
  /** Deletes every given id of the table, all at once. */
  readonly supprimer: (table: string, ids: readonly string[]) => Promise<ResultatSuppression>;
  /**
   * Changes kept on this device until the link comes back; absent where every change is written
   * at once. When it reaches 0 the screen drops its "offline" message.
   */
  readonly operationsEnAttente?: () => number;
}

/** How the message of a change kept offline begins, whichever path gave it. */
export const DEBUT_MESSAGE_HORS_LIGNE = 'Hors ligne';

/** Who acts and in which mode: the journal's user and the training flag. */
export interface ContexteAcces {
  readonly utilisateur: string;
  readonly formation: boolean;
}

/** The access of the principal device (and of training mode): the local store. */
export function accesLocal(db: BaseTekvor, ctx: ContexteAcces): AccesEnregistrements {
  return {
    lire: (table) => lireEnregistrementsModule(db, table, ctx.formation),
    lireParIds: (table, ids) => lireEnregistrementsParIds(db, table, ids, ctx.formation),
    enregistrer: async (table, record) => {
      const stocke = await enregistrerEnregistrement(db, table, record, ctx.utilisateur, ctx.formation);
      return { ok: true, record: stocke };
    },
    enregistrerLot: async (table, records) => {
      const stockes = await enregistrerEnregistrements(db, table, records, ctx.utilisateur, ctx.formation);
      return stockes.map((record) => ({ ok: true, record }));
    },
    supprimer: async (table, ids) => {
      await supprimerEnregistrements(db, table, ids, ctx.utilisateur);
      return { ok: true };
    },
  };
}
