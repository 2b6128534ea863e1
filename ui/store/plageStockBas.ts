// Where the articles at or under their alert threshold can lie in the stock's index. An article
// is low when its stock, read as a number, is at most its threshold, read as a number; so none has
// a stock above the highest threshold. Read as numbers, a missing, empty or unreadable value
// counts 0, and so does an infinite one: the highest threshold is never taken below 0, and every
// stock that is not a finite number (texts, dates, infinities) is kept to be checked.
import type { Collection, Table } from 'dexie';
import { lireNombre, type Enregistrement } from '../domain/definition';

const STOCK = 'stock_actuel';
const SEUIL = 'seuil_alerte';

/** The highest threshold any article has, read as a number; at least 0. */
async function seuilMaximal(t: Table<Enregistrement, string>): Promise<number> {
  const plusHautNombre = await t.where(SEUIL).between(-Infinity, Infinity, true, false).last();
  let max = Math.max(0, lireNombre(plusHautNombre?.[SEUIL]));
  // Thresholds kept as text (or any key sorting after the numbers) are few: each is read.
  for (const a of await t.where(SEUIL).aboveOrEqual(Infinity).toArray())
    max = Math.max(max, lireNombre(a[SEUIL]));
  return max;
}

/**
 * The stock index's ranges holding every low article, to be checked with the rule; null when the
 * table must be read whole: no such indexes, or some article has a stock no index holds
 * (missing, null, a yes/no), which only a whole read finds.
 */
export async function plagesStockBas(
  t: Table<Enregistrement, string>,
): Promise<Collection<Enregistrement>[] | null> {
  if (!t.schema.idxByName[STOCK] || !t.schema.idxByName[SEUIL]) return null;
  const [total, indexes] = await Promise.all([t.count(), t.where(STOCK).aboveOrEqual(-Infinity).count()]);
  if (indexes !== total) return null;
  const max = await seuilMaximal(t);
  return [t.where(STOCK).between(-Infinity, max, true, true), t.where(STOCK).aboveOrEqual(Infinity)];
}
