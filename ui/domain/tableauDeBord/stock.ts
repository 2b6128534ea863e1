// What is running out: the articles at or under their alert threshold, the emptiest first.
import { lireNombre, type Enregistrement } from '../definition';
import { sousSeuil } from '../liens/pieces';

export interface StockBas {
  readonly nombre: number;
  /** The articles furthest under their threshold first, at most `combien`. */
  readonly articles: readonly Enregistrement[];
}

/** How far an article is under its threshold: the more, the sooner it is named. */
function manque(a: Enregistrement): number {
  return lireNombre(a.seuil_alerte) - lireNombre(a.stock_actuel);
}

export function calculerStockBas(articles: Iterable<Enregistrement>, combien = 5): StockBas {
  const bas: Enregistrement[] = [];
  for (const a of articles) if (sousSeuil(a)) bas.push(a);
  const tries = bas
    .map((a) => ({ a, m: manque(a), code: String(a.code_article ?? '') }))
    .sort((x, y) => y.m - x.m || (x.code < y.code ? -1 : x.code > y.code ? 1 : 0));
  return { nombre: bas.length, articles: tries.slice(0, combien).map((t) => t.a) };
}
