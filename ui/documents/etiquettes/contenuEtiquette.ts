// What a label says: a ticket's number, client and drop-off date, or an article's code and
// designation.
import type { Enregistrement } from '../../domain/definition';
import type { ContenuEtiquette } from './pdfEtiquettes';

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v).trim());

export function etiquetteTicket(ticket: Enregistrement): ContenuEtiquette {
  const depot = texte(ticket.date_depot);
  return {
    code: texte(ticket.numero_ticket),
    lignes: [texte(ticket.nom_client), depot === '' ? '' : `Déposé le ${depot}`].filter((l) => l !== ''),
  };
}

export function etiquetteArticle(article: Enregistrement): ContenuEtiquette {
  return { code: texte(article.code_article), lignes: [texte(article.designation)].filter((l) => l !== '') };
}
