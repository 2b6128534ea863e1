// The shapes every document of the system is drawn from: page orientation, document kinds, table
// density and cell alignment, the document description that the PDF, the print rendition and the
// A4 viewer all render, and the result every output channel answers with.
import type { Alignement } from '../domain/faitsChamps';
import type { ProfilStructure } from '../domain/profilStructure';

export type Orientation = 'portrait' | 'landscape';

/** Kinds of A4 document with a remembered orientation (`contrat` is kept but never offered). */
export type TypeDocument = 'fiche' | 'liste' | 'vierge' | 'contrat';

export type Densite = 'compact' | 'normal' | 'confort';

export type AlignementHorizontal = Alignement;
export type AlignementVertical = 'top' | 'middle' | 'bottom';

/** How one table cell is finally laid out, after cell, column and table settings. */
export interface AlignementEffectif {
  readonly h: AlignementHorizontal;
  readonly v: AlignementVertical;
  readonly pad: Densite;
}

/** The one input from which the PDF, the print rendition and the A4 viewer are drawn. */
export interface DescriptionDocument {
  readonly titre: string;
  /** Printed as "Réf. : …" in the header; left out when empty. */
  readonly reference?: string;
  /** JJ/MM/AAAA. */
  readonly dateDocument: string;
  readonly structure: ProfilStructure;
  readonly entetes: readonly string[];
  readonly lignes: readonly (readonly string[])[];
  readonly ligneTotaux?: readonly string[];
  readonly alignements?: readonly AlignementHorizontal[];
  readonly alignementsEntetes?: readonly AlignementEffectif[];
  readonly alignementsCellules?: readonly (readonly AlignementEffectif[])[];
  /** Percentages of the table width, such as "34%"; used only with one entry per header. */
  readonly largeursColonnes?: readonly string[];
  readonly densiteTableau?: Densite;
  readonly signable: boolean;
  readonly orientation: Orientation;
  /** Rows to be filled in by hand (a blank entry form): tall rows spread over the page. */
  readonly lignesManuscrites?: boolean;
  /** Small tables under the main one, before the signature (the parts fitted on a ticket). */
  readonly annexes?: readonly TableauAnnexe[];
  /** The client's signature (a PNG data URL), drawn beside the signature block; a ticket signed at drop-off. */
  readonly signatureClient?: string;
}

/** A small table of its own under the main one: a heading, its columns and rows. */
export interface TableauAnnexe {
  readonly titre: string;
  readonly entetes: readonly string[];
  readonly lignes: readonly (readonly string[])[];
  /** One per column; left when absent. */
  readonly alignements?: readonly AlignementHorizontal[];
}

/** What every output channel answers: never an exception, always a French message. */
export interface ResultatSortie {
  readonly ok: boolean;
  /** The full path written, or the file name of a browser download; absent on failure. */
  readonly chemin?: string;
  readonly message: string;
}
