// What the calendar popover shows: the year range it offers, its month and weekday names and the
// layout of one month's grid (weeks start on Monday). Pure, so the component only draws it.
import { joursDansMois, validerDate } from './dates';

/** Years the calendar offers, both included (typed dates may go further). */
export const ANNEE_MIN_CALENDRIER = 1920;
export const ANNEE_MAX_CALENDRIER = 2050;
/** Years moved by the "-10a" and "+10a" steps. */
export const PAS_DECENNIE = 10;

export const NOMS_MOIS = [
  'Janvier',
  'Février',
  'Mars',
  'Avril',
  'Mai',
  'Juin',
  'Juillet',
  'Août',
  'Septembre',
  'Octobre',
  'Novembre',
  'Décembre',
] as const;

export const JOURS_SEMAINE = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'] as const;

/** A month shown by the calendar: year and month 1–12. */
export interface MoisAffiche {
  readonly annee: number;
  readonly mois: number;
}

/** Returns the year kept inside the calendar's range. */
export function borneAnneeCalendrier(annee: number): number {
  return Math.min(ANNEE_MAX_CALENDRIER, Math.max(ANNEE_MIN_CALENDRIER, annee));
}

/** Returns the month the calendar opens on: the month of a valid date text, else the month of `aujourdhui`. */
export function moisAOuvrir(valeur: string, aujourdhui: Date): MoisAffiche {
  const resultat = validerDate(valeur);
  if (resultat.valide && resultat.iso) {
    const [annee, mois] = resultat.iso.split('-').map(Number);
    return { annee: borneAnneeCalendrier(annee), mois };
  }
  return { annee: borneAnneeCalendrier(aujourdhui.getFullYear()), mois: aujourdhui.getMonth() + 1 };
}

/** Returns the weekday of the 1st of a month, Monday 0 … Sunday 6. */
export function decalageDebutMois(annee: number, mois: number): number {
  // Date.UTC keeps the local time zone out of the answer.
  const dimancheZero = new Date(Date.UTC(annee, mois - 1, 1)).getUTCDay();
  return (dimancheZero + 6) % 7;
}

/** Returns the cells of a month's grid: `null` for the leading blanks, then the day numbers. */
export function grilleMois(annee: number, mois: number): (number | null)[] {
  const cases: (number | null)[] = Array.from({ length: decalageDebutMois(annee, mois) }, () => null);
  for (let jour = 1; jour <= joursDansMois(annee, mois); jour++) cases.push(jour);
  return cases;
}

/** Returns the day of a valid date text when it lies in the shown month, else null. */
export function jourActif(valeur: string, affiche: MoisAffiche): number | null {
  const resultat = validerDate(valeur);
  if (!resultat.valide || !resultat.iso) return null;
  const [annee, mois, jour] = resultat.iso.split('-').map(Number);
  return annee === affiche.annee && mois === affiche.mois ? jour : null;
}
