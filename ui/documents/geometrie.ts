// Fixed facts of the A4 page that every document builder reads: sizes in PDF points (1/72 inch),
// margins, how many columns and form fields fit, the base font size; the cell padding of each
// table density; the orientation labels and the orientation recommended for each kind.
import type { Densite, Orientation, TypeDocument } from './types';

export interface GeometriePage {
  readonly largeurPage: number;
  readonly hauteurPage: number;
  /** Between the side margins; header bands and rules are drawn across it. */
  readonly largeurUtile: number;
  /** Left, top and right page margin. */
  readonly marge: number;
  /** Page margin of the print rendition, in millimetres. */
  readonly margeImpressionMm: number;
  readonly colonnesMax: number;
  readonly champsViergeMax: number;
  readonly taillePolice: number;
}

export const GEOMETRIE: Readonly<Record<Orientation, GeometriePage>> = Object.freeze({
  portrait: {
    largeurPage: 595.28,
    hauteurPage: 841.89,
    largeurUtile: 539,
    marge: 28,
    margeImpressionMm: 12,
    colonnesMax: 6,
    champsViergeMax: 5,
    taillePolice: 9,
  },
  landscape: {
    largeurPage: 841.89,
    hauteurPage: 595.28,
    largeurUtile: 786,
    marge: 28,
    margeImpressionMm: 10,
    colonnesMax: 9,
    champsViergeMax: 8,
    taillePolice: 8.5,
  },
});

export interface RembourrageDensite {
  /** CSS padding on screen and in the print rendition: vertical, then horizontal. */
  readonly ecran: string;
  /** PDF padding in points. */
  readonly pdfHorizontal: number;
  readonly pdfVertical: number;
}

export const REMBOURRAGE: Readonly<Record<Densite, RembourrageDensite>> = Object.freeze({
  compact: { ecran: '6px 9px', pdfHorizontal: 3.5, pdfVertical: 3 },
  normal: { ecran: '10px 12px', pdfHorizontal: 5, pdfVertical: 4.8 },
  confort: { ecran: '14px 16px', pdfHorizontal: 7.5, pdfVertical: 7.2 },
});

export const DENSITES: readonly Densite[] = ['compact', 'normal', 'confort'];
export const ORIENTATIONS: readonly Orientation[] = ['portrait', 'landscape'];

export function orientationRecommandee(type: TypeDocument): Orientation {
  return type === 'liste' || type === 'vierge' ? 'landscape' : 'portrait';
}

export function libelleLongOrientation(o: Orientation): string {
  return o === 'landscape' ? 'Paysage (A4 horizontal)' : 'Portrait (A4 vertical)';
}

export function libelleCourtOrientation(o: Orientation): string {
  return o === 'landscape' ? 'Paysage' : 'Portrait';
}

/** "A4 Paysage" or "A4 Portrait", as the footers and headers print it. */
export function formatA4(o: Orientation): string {
  return `A4 ${libelleCourtOrientation(o)}`;
}
