// Where a record goes when the form or a CSV import saves it. On this device the record
// operations store it (and journal it, outside training mode).
import type { Enregistrement } from '../../domain/definition';
import type { BaseTekvor } from '../../store/db';
import { enregistrerEnregistrement } from '../../store/records';

export interface ResultatEnregistrement {
  readonly ok: boolean;
  readonly conflit?: boolean;
  readonly record?: Enregistrement;
  readonly message?: string;
}

export interface ContexteEnregistrement {
  readonly db: BaseTekvor;
  readonly utilisateur: string;
  readonly formation: boolean;
}

export type CheminEnregistrement = (
  table: string,
  record: Record<string, unknown>,
  versionBase?: number,
) => Promise<ResultatEnregistrement>;

/** The save path of the principal device (and of training mode): the record operations. */
export function cheminLocal(ctx: ContexteEnregistrement): CheminEnregistrement {
  return async (table, record) => {
    const stocke = await enregistrerEnregistrement(ctx.db, table, record, ctx.utilisateur, ctx.formation);
    return { ok: true, record: stocke };
  };
}
