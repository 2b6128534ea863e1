// Fitting and removing parts through the device's access: the article is read again just before,
// so that a stock already short is refused with its figure; the ticket and the article then change
// in one group checked against the versions read, so that a unit taken meanwhile elsewhere (the
// other phone that took the last one) refuses this action whole.
import type { Enregistrement } from '../../../domain/definition';
import { lireNombre } from '../../../domain/definition';
import {
  TABLE_ARTICLES,
  messageStockInsuffisant,
  nomArticle,
  piecesPosees,
  preparerAjoutPiece,
  preparerRetraitPiece,
} from '../../../domain/liens/pieces';
import type { ResultatGroupe } from '../../../domain/groupe';
import type { AccesDonnees } from '../../../donnees/acces';
import { lireUn, type ResultatAction } from '../lecture';

export const MESSAGE_ARTICLE_ABSENT = "Cet article n'existe plus dans le stock.";
export const MESSAGE_TICKET_MODIFIE =
  "Ce ticket vient d'être modifié sur un autre poste : rien n'a été enregistré. Vérifiez-le et recommencez.";

async function expliquerRefus(
  acces: AccesDonnees,
  r: Extract<ResultatGroupe, { ok: false }>,
  articleId: string,
  quantite: number,
): Promise<string> {
  if (r.conflit?.table !== TABLE_ARTICLES) return r.conflit ? MESSAGE_TICKET_MODIFIE : r.message;
  const article = await lireUn(acces, TABLE_ARTICLES, articleId);
  if (!article) return MESSAGE_ARTICLE_ABSENT;
  if (lireNombre(article.stock_actuel) < quantite) return messageStockInsuffisant(article);
  return `Le stock de ${nomArticle(article)} vient de changer sur un autre poste : rien n'a été enregistré. Recommencez.`;
}

export async function poserPiece(
  acces: AccesDonnees,
  ticket: Enregistrement,
  articleId: string,
  quantite: number,
  nouvelleLigne: () => string = () => crypto.randomUUID(),
): Promise<ResultatAction> {
  const article = await lireUn(acces, TABLE_ARTICLES, articleId);
  if (!article) return { ok: false, message: MESSAGE_ARTICLE_ABSENT };
  const prepare = preparerAjoutPiece(ticket, article, quantite, nouvelleLigne());
  if (!prepare.ok) return prepare;
  const r = await acces.enregistrerGroupe(prepare.changements);
  if (!r.ok)
    return { ok: false, message: await expliquerRefus(acces, r, articleId, quantite), conflit: !!r.conflit };
  const reste = lireNombre(article.stock_actuel) - quantite;
  return {
    ok: true,
    message:
      r.message ?? `Pièce posée : ${nomArticle(article)} × ${quantite}. Il en reste ${reste} en stock.`,
  };
}

export async function retirerPiece(
  acces: AccesDonnees,
  ticket: Enregistrement,
  ligne: string,
): Promise<ResultatAction> {
  const piece = piecesPosees(ticket).find((p) => p.ligne === ligne);
  const article = piece ? await lireUn(acces, TABLE_ARTICLES, piece.article_id) : null;
  const prepare = preparerRetraitPiece(ticket, ligne, article);
  if (!prepare.ok) return prepare;
  const r = await acces.enregistrerGroupe(prepare.changements);
  if (!r.ok)
    return { ok: false, message: r.conflit ? MESSAGE_TICKET_MODIFIE : r.message, conflit: !!r.conflit };
  if (r.message) return { ok: true, message: r.message };
  return {
    ok: true,
    message: article
      ? `Pièce retirée : ${piece!.quantite} remise(s) en stock.`
      : "Pièce retirée du ticket ; son article ayant été supprimé, le stock n'a pas bougé.",
  };
}
