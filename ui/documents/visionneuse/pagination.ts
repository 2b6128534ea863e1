// Cutting a document's rows into the viewer's A4 sheets: a fixed number of rows per sheet by
// orientation, at least one sheet, and the totals row and signature block on the last one only.
import type { DescriptionDocument, Orientation } from '../types';

/** Rows drawn on one viewer sheet. */
export const LIGNES_PAR_FEUILLE: Readonly<Record<Orientation, number>> = Object.freeze({
  portrait: 16,
  landscape: 10,
});

export interface Feuille {
  /** 0-based. */
  readonly index: number;
  readonly total: number;
  /** Index in the description's rows of this sheet's first row. */
  readonly debut: number;
  readonly lignes: readonly (readonly string[])[];
  readonly derniere: boolean;
  /** The totals row, on the last sheet only. */
  readonly ligneTotaux?: readonly string[];
  /** The signature block, on the last sheet of a signable document only. */
  readonly signature: boolean;
}

export function nombreFeuilles(nombreLignes: number, orientation: Orientation): number {
  return Math.max(1, Math.ceil(nombreLignes / LIGNES_PAR_FEUILLE[orientation]));
}

/** Keeps a sheet index inside 0 … count − 1. */
export function borneFeuille(index: number, total: number): number {
  if (!Number.isFinite(index)) return 0;
  return Math.min(Math.max(0, Math.trunc(index), 0), Math.max(0, total - 1));
}

export function paginer(desc: DescriptionDocument): Feuille[] {
  const parFeuille = LIGNES_PAR_FEUILLE[desc.orientation];
  const total = nombreFeuilles(desc.lignes.length, desc.orientation);
  return Array.from({ length: total }, (_, index) => {
    const debut = index * parFeuille;
    const derniere = index === total - 1;
    return {
      index,
      total,
      debut,
      lignes: desc.lignes.slice(debut, debut + parFeuille),
      derniere,
      ligneTotaux: derniere ? desc.ligneTotaux : undefined,
      signature: derniere && desc.signable,
    };
  });
}
