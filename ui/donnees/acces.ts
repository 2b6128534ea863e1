// The one way screens reach the records, whichever device holds them: read, save, delete, and
// one change feed telling a screen that what it shows was changed — by this window, by a phone
// through the team server, by an import or a restore. The owner's device implements it over its
// store (`local.ts`), a collaborator's phone over its session with the team server.
import type { Enregistrement } from '../domain/definition';
import type { ChangementGroupe, ResultatGroupe } from '../domain/groupe';
import type { FiltreListe } from '../domain/tableauDeBord/filtres';

export interface ResultatEnregistrement {
  readonly ok: boolean;
  readonly conflit?: boolean;
  readonly record?: Enregistrement;
  readonly message?: string;
}

/** A new record goes without base version, an edit with the version it was read at. */
export type CheminEnregistrement = (
  table: string,
  record: Record<string, unknown>,
  versionBase?: number,
) => Promise<ResultatEnregistrement>;

/** A refused deletion carries the text the banner shows. */
export type ResultatSuppression = { readonly ok: true } | { readonly ok: false; readonly message: string };

/** Per table changed: the ids changed (saved or deleted), or 'toute' when they are not known. */
export type ChangementsDonnees = ReadonlyMap<string, ReadonlySet<string> | 'toute'>;

/** Told of the changes among the tables (and ids) it listens to. */
export type EcouteurChangements = (changements: ChangementsDonnees) => void;

export interface AccesDonnees {
  /** The records a list shows: the training ones in training mode, the others otherwise. */
  readonly lire: (table: string) => Promise<Enregistrement[]>;
  /**
   * Some records by id, under the same rule as `lire`; `absents` are the ids no longer there.
   * Where the device cannot read by id, callers read everything again.
   */
  readonly lireParIds?: (
    table: string,
    ids: readonly string[],
  ) => Promise<{ trouves: Enregistrement[]; absents: string[] }>;
  /**
   * The records of `table` whose `cle` equals `valeur` (a client's tickets, a ticket's payments),
   * under the same rule as `lire`, in no given order.
   */
  readonly lireLies: (table: string, cle: string, valeur: string) => Promise<Enregistrement[]>;
  /**
   * The records of `table` some list filter of `filtres` selects (`correspondFiltre`), each once,
   * under the same rule as `lire`, in no given order: what the home screen counts, without every
   * record of the table. Where absent, callers read everything and filter.
   */
  readonly lireFiltres?: (table: string, filtres: readonly FiltreListe[]) => Promise<Enregistrement[]>;
  readonly enregistrer: CheminEnregistrement;
  /**
   * New records saved in order, all or none (a failure saves none); one result per record. Only
   * where the device can group writes: without it they go one by one through `enregistrer`.
   */
  readonly enregistrerLot?: (
    table: string,
    records: readonly Record<string, unknown>[],
  ) => Promise<readonly ResultatEnregistrement[]>;
  /** Several records changed together, all or none. */
  readonly enregistrerGroupe: (changements: readonly ChangementGroupe[]) => Promise<ResultatGroupe>;
  /** Deletes every given id of the table, all at once. */
  readonly supprimer: (table: string, ids: readonly string[]) => Promise<ResultatSuppression>;
  /**
   * Changes kept on this device until the link comes back; absent where every change is written
   * at once. When it reaches 0 a screen drops its "offline" message.
   */
  readonly operationsEnAttente?: () => number;
  /**
   * Calls `ecouteur` after each change to these tables — to these ids of them when `ids` is
   * given — with only the part it listens to; returns the unsubscription.
   */
  readonly surChangements: (
    tables: readonly string[],
    ecouteur: EcouteurChangements,
    ids?: readonly string[],
  ) => () => void;
}

/** How the message of a change kept offline begins, whichever path gave it. */
export const DEBUT_MESSAGE_HORS_LIGNE = 'Hors ligne';

/** Who acts and in which mode: the journal's user and the training flag. */
export interface ContexteAcces {
  readonly utilisateur: string;
  readonly formation: boolean;
}
