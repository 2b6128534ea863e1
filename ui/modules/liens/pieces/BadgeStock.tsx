// The mark of an article at or under its alert threshold, beside its quantity in the stock list.
// It only points the article out: the availability status stays what the user chose.
import type { Enregistrement } from '../../../domain/definition';
import { sousSeuil, TABLE_ARTICLES } from '../../../domain/liens/pieces';
import '../liens.css';

export const TEXTE_STOCK_BAS = 'Stock bas';

/** The badge for this record of this table, or nothing. */
export function BadgeStock({ table, enregistrement }: { table: string; enregistrement: Enregistrement }) {
  if (table !== TABLE_ARTICLES || !sousSeuil(enregistrement)) return null;
  return (
    <span className="badge-stock" title="Quantité au seuil d'alerte ou en dessous">
      {TEXTE_STOCK_BAS}
    </span>
  );
}
