// The receipt-width document: a narrow strip of thermal paper, laid out from top to bottom from a
// list of blocks. Receipts and the cash close report describe their content with these blocks;
// the PDF and the print page draw any such content at 58 or 80 mm.

/** The paper widths a receipt printer takes, in millimetres. */
export type LargeurPapier = 58 | 80;
export const LARGEURS_PAPIER: readonly LargeurPapier[] = [58, 80];

export interface GeometrieBande {
  readonly papierMm: number;
  /** What the head prints across; the rest is the printer's own margins. */
  readonly imprimableMm: number;
  /** Body text size in points; titles and totals are larger. */
  readonly taillePolice: number;
}

export const GEOMETRIE_BANDE: Readonly<Record<LargeurPapier, GeometrieBande>> = Object.freeze({
  58: { papierMm: 58, imprimableMm: 48, taillePolice: 8 },
  80: { papierMm: 80, imprimableMm: 72, taillePolice: 9 },
});

/** A thermal head's resolution: 8 dots a millimetre. Codes are drawn in whole dots. */
export const POINTS_PAR_POUCE_TETE = 203;

export interface LigneValeur {
  readonly libelle: string;
  readonly valeur: string;
}

export type BlocBande =
  /** Centred, bold: the business name, with smaller lines under it. */
  | { readonly type: 'titre'; readonly texte: string; readonly sousTitres?: readonly string[] }
  /** A label on the left, its value on the right; either wraps within its share of the width. */
  | { readonly type: 'lignes'; readonly lignes: readonly LigneValeur[] }
  /** Label and value lines in bold, between two rules; the last one larger. */
  | { readonly type: 'totaux'; readonly lignes: readonly LigneValeur[] }
  | { readonly type: 'texte'; readonly texte: string; readonly centre?: boolean; readonly gras?: boolean }
  /** An image data URL (PNG or JPEG), centred, at most this many millimetres high. */
  | { readonly type: 'image'; readonly donnees: string; readonly hauteurMaxMm: number }
  | { readonly type: 'qr'; readonly texte: string }
  | { readonly type: 'separateur' };

export interface ContenuBande {
  /** The print job's title and the PDF's. */
  readonly titre: string;
  readonly blocs: readonly BlocBande[];
}
