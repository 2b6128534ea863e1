// The alignment toolbar's rules: what is selected (a header or a body cell), where the next choice
// goes (the cell or its column, or the table density when nothing is selected), what the toolbar
// names as its target and which buttons it highlights.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import {
  alignementEffectif,
  definirCellule,
  definirColonne,
  definirDensite,
  LIGNE_ENTETE,
  nombreAjustements,
  type Ajustement,
  type ReglagesAlignement,
} from '../../documents/alignement';
import type { AlignementEffectif } from '../../documents/types';

export type Portee = 'cellule' | 'colonne';

/** A header (`ligneId` is the header row id) or a body cell of the list. */
export interface CelluleChoisie {
  readonly ligneId: string;
  readonly cle: string;
}

export const estEntete = (c: CelluleChoisie) => c.ligneId === LIGNE_ENTETE;

/** "Alignement", then the override count in parentheses when there is any. */
export function libelleBasculeAlignement(r: ReglagesAlignement): string {
  const n = nombreAjustements(r);
  return n > 0 ? `Alignement (${n})` : 'Alignement';
}

/** Stores one choice: on the cell or its column, or as the table density when nothing is chosen. */
export function appliquerAjustement(
  r: ReglagesAlignement,
  choisie: CelluleChoisie | null,
  portee: Portee,
  partiel: Ajustement,
): ReglagesAlignement {
  if (!choisie) return partiel.pad ? definirDensite(r, partiel.pad) : r;
  if (portee === 'colonne') return definirColonne(r, choisie.cle, partiel);
  return definirCellule(r, choisie.ligneId, choisie.cle, partiel);
}

/** What the toolbar highlights: the chosen cell's effective alignment, else the table's defaults. */
export function alignementAffiche(
  r: ReglagesAlignement,
  def: DefinitionModule,
  choisie: CelluleChoisie | null,
): AlignementEffectif {
  if (!choisie) return { h: 'left', v: 'middle', pad: r.densiteGlobale };
  const champ = def.champs.find((c) => c.cle === choisie.cle);
  return alignementEffectif(r, choisie.ligneId, choisie.cle, champ);
}

export function cibleAlignement(
  def: DefinitionModule,
  affiches: readonly Enregistrement[],
  choisie: CelluleChoisie | null,
): string {
  if (!choisie) return 'Cliquez sur une cellule du tableau';
  const libelle = def.champs.find((c) => c.cle === choisie.cle)?.libelle ?? choisie.cle;
  if (estEntete(choisie)) return `En-tête · ${libelle}`;
  const position = affiches.findIndex((e) => String(e.id) === choisie.ligneId);
  return `Ligne ${position + 1} · ${libelle}`;
}
