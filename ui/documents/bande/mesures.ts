// Lengths of the receipt-width document in the units each renderer needs: millimetres, PDF points
// and the thermal head's dots. Codes sit on the dot grid so that every module prints as whole dots.
import { POINTS_PAR_POUCE_TETE } from './types';

const MM_PAR_POUCE = 25.4;
const POINTS_PDF_PAR_POUCE = 72;

export const mmEnPoints = (mm: number) => (mm * POINTS_PDF_PAR_POUCE) / MM_PAR_POUCE;
export const pointsTeteEnPoints = (points: number) => (points * POINTS_PDF_PAR_POUCE) / POINTS_PAR_POUCE_TETE;
/** The nearest whole number of head dots to a length in millimetres. */
export const mmEnPointsTete = (mm: number) => Math.round((mm * POINTS_PAR_POUCE_TETE) / MM_PAR_POUCE);
export const pointsTeteEnMm = (points: number) => (points * MM_PAR_POUCE) / POINTS_PAR_POUCE_TETE;
