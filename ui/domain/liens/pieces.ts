// Parts fitted on a ticket: the lines kept on the ticket (`pieces_posees`), what they cost, and
// the two-record changes that fit or remove a part — the ticket and the article's stock move
// together, each checked against the version it was read at, so that two devices taking the last
// unit cannot both succeed.
import { lireNombre, type Enregistrement } from '../definition';
import type { ChangementGroupe } from '../groupe';
import { modification } from './modification';

export const TABLE_TICKETS = 'interventions_it';
export const TABLE_ARTICLES = 'stocks_materiel';
export const CLE_PIECES = 'pieces_posees';

/** One part fitted: the article as it was when fitted (its purchase price included). */
export interface PiecePosee {
  /** Names the line, so that removing one of two lines of the same article removes that one. */
  readonly ligne: string;
  readonly article_id: string;
  readonly code_article: string;
  readonly designation: string;
  readonly quantite: number;
  /** Purchase price of one unit when fitted. */
  readonly prix_achat: number;
}

export type ResultatPreparation =
  | { readonly ok: true; readonly changements: readonly ChangementGroupe[] }
  | { readonly ok: false; readonly message: string };

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

/** The ticket's lines; anything that is not a usable line (an older or damaged value) is skipped. */
export function piecesPosees(ticket: Enregistrement): PiecePosee[] {
  const brut = ticket[CLE_PIECES];
  if (!Array.isArray(brut)) return [];
  return brut.flatMap((l: unknown): PiecePosee[] => {
    if (!l || typeof l !== 'object') return [];
    const o = l as Record<string, unknown>;
    const quantite = lireNombre(o.quantite);
    if (texte(o.ligne) === '' || texte(o.article_id) === '' || quantite <= 0) return [];
    return [
      {
        ligne: texte(o.ligne),
        article_id: texte(o.article_id),
        code_article: texte(o.code_article),
        designation: texte(o.designation),
        quantite,
        prix_achat: lireNombre(o.prix_achat),
      },
    ];
  });
}

export const coutLigne = (p: PiecePosee) => p.quantite * p.prix_achat;

/** What the parts fitted cost the workshop. */
export function coutPieces(ticket: Enregistrement): number {
  return piecesPosees(ticket).reduce((t, p) => t + coutLigne(p), 0);
}

/** The ticket's invoiced total less the parts' cost; negative when the job loses money. */
export function margeTicket(ticket: Enregistrement): number {
  return lireNombre(ticket.montant_total) - coutPieces(ticket);
}

/** How an article is named in a message: « designation » (code). */
export function nomArticle(article: Enregistrement): string {
  const code = texte(article.code_article).trim();
  const nom = texte(article.designation).trim() || code;
  return code && code !== nom ? `« ${nom} » (${code})` : `« ${nom} »`;
}

export function messageStockInsuffisant(article: Enregistrement): string {
  const reste = lireNombre(article.stock_actuel);
  return `Stock insuffisant pour ${nomArticle(article)} : il en reste ${Math.max(0, reste)}.`;
}

export const MESSAGE_QUANTITE = 'La quantité doit être un nombre entier supérieur ou égal à 1.';

/** An article at or under its alert threshold (the user's status is another matter). */
export function sousSeuil(article: Enregistrement): boolean {
  return lireNombre(article.stock_actuel) <= lireNombre(article.seuil_alerte);
}

/** Fitting `quantite` of the article: the ticket gains the line, the article's stock goes down. */
export function preparerAjoutPiece(
  ticket: Enregistrement,
  article: Enregistrement,
  quantite: number,
  ligne: string,
): ResultatPreparation {
  if (!Number.isInteger(quantite) || quantite < 1) return { ok: false, message: MESSAGE_QUANTITE };
  const stock = lireNombre(article.stock_actuel);
  if (quantite > stock) return { ok: false, message: messageStockInsuffisant(article) };
  const piece: PiecePosee = {
    ligne,
    article_id: texte(article.id),
    code_article: texte(article.code_article),
    designation: texte(article.designation),
    quantite,
    prix_achat: lireNombre(article.prix_unitaire),
  };
  return {
    ok: true,
    changements: [
      modification(TABLE_TICKETS, ticket, { [CLE_PIECES]: [...piecesPosees(ticket), piece] }),
      modification(TABLE_ARTICLES, article, { stock_actuel: stock - quantite }),
    ],
  };
}

/**
 * Removing a line: the ticket loses it and the article gets the quantity back. An article deleted
 * since has no stock to receive it: the line goes alone.
 */
export function preparerRetraitPiece(
  ticket: Enregistrement,
  ligne: string,
  article: Enregistrement | null,
): ResultatPreparation {
  const pieces = piecesPosees(ticket);
  const piece = pieces.find((p) => p.ligne === ligne);
  if (!piece) return { ok: false, message: "Cette pièce n'est plus sur le ticket." };
  const changements: ChangementGroupe[] = [
    modification(TABLE_TICKETS, ticket, { [CLE_PIECES]: pieces.filter((p) => p !== piece) }),
  ];
  if (article && texte(article.id) === piece.article_id)
    changements.push(
      modification(TABLE_ARTICLES, article, {
        stock_actuel: lireNombre(article.stock_actuel) + piece.quantite,
      }),
    );
  return { ok: true, changements };
}

/** Articles whose code or designation contains the search, accents and case ignored. */
export function chercherArticles(
  articles: readonly Enregistrement[],
  recherche: string,
  max = 20,
): Enregistrement[] {
  const cle = replier(recherche.trim());
  const trouves = cle
    ? articles.filter(
        (a) => replier(texte(a.code_article)).includes(cle) || replier(texte(a.designation)).includes(cle),
      )
    : [...articles];
  return trouves.sort((a, b) => texte(a.designation).localeCompare(texte(b.designation), 'fr')).slice(0, max);
}

function replier(s: string): string {
  return s
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase();
}
