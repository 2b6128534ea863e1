// What a record sheet prints under its fields about linked records: for a ticket, the parts
// fitted on it (code, designation, quantity). Other records have none.
import type { DefinitionModule, Enregistrement } from '../domain/definition';
import { piecesPosees, TABLE_TICKETS } from '../domain/liens/pieces';
import type { TableauAnnexe } from './types';

export const TITRE_PIECES_POSEES = 'Pièces posées';

export function annexesFiche(definition: DefinitionModule, e: Enregistrement): TableauAnnexe[] {
  if (definition.table !== TABLE_TICKETS) return [];
  const pieces = piecesPosees(e);
  if (pieces.length === 0) return [];
  return [
    {
      titre: TITRE_PIECES_POSEES,
      entetes: ['Code', 'Désignation', 'Quantité'],
      lignes: pieces.map((p) => [p.code_article, p.designation, String(p.quantite)]),
      alignements: ['left', 'left', 'right'],
    },
  ];
}
