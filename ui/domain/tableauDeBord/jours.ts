// Whole calendar days between a business date (JJ/MM/AAAA) and today, for "waiting for N days".
import { validerDate } from '../dates';

const MS_JOUR = 86_400_000;

/** The day number (days since 1970-01-01) of a JJ/MM/AAAA date, or null when it is not a date. */
export function numeroJour(date: unknown): number | null {
  const r = validerDate(typeof date === 'string' ? date : '');
  if (!r.valide || !r.iso) return null;
  const [a, m, j] = r.iso.split('-').map(Number);
  return Date.UTC(a, m - 1, j) / MS_JOUR;
}

/** The day number of the local calendar day of `maintenant`. */
export function numeroJourLocal(maintenant: Date): number {
  return Date.UTC(maintenant.getFullYear(), maintenant.getMonth(), maintenant.getDate()) / MS_JOUR;
}

/**
 * Days from `date` to the local day of `maintenant`; 0 for today, never below 0 (a date typed in
 * the future waits no days); null when `date` is not a valid date.
 */
export function joursDepuis(date: unknown, maintenant: Date): number | null {
  const n = numeroJour(date);
  return n === null ? null : Math.max(0, numeroJourLocal(maintenant) - n);
}

/** "aujourd'hui", "1 jour", "12 jours". */
export function libelleJours(jours: number): string {
  if (jours === 0) return "aujourd'hui";
  return jours === 1 ? '1 jour' : `${jours} jours`;
}
