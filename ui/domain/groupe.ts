// An action that changes several records together (a payment: the ticket and a cash-book
// operation; a part fitted: the ticket and the article's stock). It is applied whole or not at
// all, on this device as on the principal when it comes from a phone.
import type { Enregistrement } from './definition';

/** One record change of a group. An edit carries the version it was read at. */
export type ChangementGroupe =
  | {
      readonly type: 'upsert';
      readonly table: string;
      readonly record: Readonly<Record<string, unknown>>;
      readonly versionBase?: number;
    }
  | { readonly type: 'delete'; readonly table: string; readonly id: string };

/** The record a refused group names: the first one whose version changed elsewhere. */
export interface CibleGroupe {
  readonly table: string;
  readonly id: string;
}

/**
 * What a group gave: every change applied (the stored record of each upsert, null for a delete,
 * in the group's order), or none of them, with the text the screen shows and, on a version
 * conflict, the record that caused it.
 */
export type ResultatGroupe =
  | {
      readonly ok: true;
      readonly records: readonly (Enregistrement | null)[];
      /** On a collaborator device: kept on the device, to be sent when the link is back. */
      readonly horsLigne?: boolean;
      readonly message?: string;
    }
  | { readonly ok: false; readonly message: string; readonly conflit?: CibleGroupe };
