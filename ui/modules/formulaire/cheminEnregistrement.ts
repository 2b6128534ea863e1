// The save path the form and CSV import hand a record to, and what it answers. The module
// screen chooses the path (this device's store, or another device's).
import type { Enregistrement } from '../../domain/definition';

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
