// Business dates are held everywhere as the text JJ/MM/AAAA. This module types, checks and converts
// them; it knows nothing of React so the form, CSV import and documents share the same rules.

/** Outcome of a date check: valid (with the ISO form when the date is complete) or one French message. */
export type ResultatDate =
  { readonly valide: true; readonly iso?: string } | { readonly valide: false; readonly message: string };

export const MESSAGE_FORMAT_DATE = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
export const MESSAGE_JOUR = 'Le jour doit être compris entre 01 et 31.';
export const MESSAGE_MOIS = 'Le mois doit être compris entre 01 et 12.';
export const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
export const MESSAGE_DATE_OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';

/** The calendar message naming the text the user typed. */
export function messageDateInexistante(texte: string): string {
  return `La date ${texte} n'existe pas dans le calendrier.`;
}

/** Years a typed date may take, both included. */
export const ANNEE_MIN_DATE = 1900;
export const ANNEE_MAX_DATE = 2100;

const FORME_DATE = /^(\d{2})\/(\d{2})\/(\d{4})$/;
const DEBUT_ISO = /^(\d{4})-(\d{2})-(\d{2})/;

function deuxChiffres(n: number): string {
  return String(n).padStart(2, '0');
}

/** Returns whether the Gregorian year has a 29 February. */
export function estBissextile(annee: number): boolean {
  return (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
}

/** Returns the number of days of a month (1–12) in a year, leap years included. */
export function joursDansMois(annee: number, mois: number): number {
  if (mois === 2) return estBissextile(annee) ? 29 : 28;
  return [4, 6, 9, 11].includes(mois) ? 30 : 31;
}

/** Returns the date text JJ/MM/AAAA of a day given by its year, month (1–12) and day. */
export function formerDate(annee: number, mois: number, jour: number): string {
  return `${deuxChiffres(jour)}/${deuxChiffres(mois)}/${String(annee).padStart(4, '0')}`;
}

/** Returns the date text of the local calendar day of `maintenant` (now by default). */
export function dateDuJour(maintenant: Date = new Date()): string {
  return formerDate(maintenant.getFullYear(), maintenant.getMonth() + 1, maintenant.getDate());
}

/** Returns the full check of a date text: valid with its ISO form AAAA-MM-JJ, or the first failing rule's message. */
export function validerDate(texte: string): ResultatDate {
  const propre = texte.trim();
  const morceaux = FORME_DATE.exec(propre);
  if (!morceaux) return { valide: false, message: MESSAGE_FORMAT_DATE };
  const [, jj, mm, aaaa] = morceaux;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return { valide: false, message: MESSAGE_MOIS };
  if (annee < ANNEE_MIN_DATE || annee > ANNEE_MAX_DATE) return { valide: false, message: MESSAGE_ANNEE };
  if (jour < 1 || jour > joursDansMois(annee, mois))
    return { valide: false, message: messageDateInexistante(propre) };
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

/** Returns "JJ/MM/AAAA" for a text that begins (after trimming) with AAAA-MM-JJ digits, else the text unchanged. */
export function isoVersDate(texte: string): string {
  const morceaux = DEBUT_ISO.exec(texte.trim());
  if (!morceaux) return texte;
  const [, aaaa, mm, jj] = morceaux;
  return `${jj}/${mm}/${aaaa}`;
}

/**
 * Returns the partial date text for what was typed or pasted: an ISO date is converted, anything
 * else is reduced to its first 8 digits with the slashes rebuilt (so deleting a slash deletes nothing).
 */
export function masquerSaisieDate(brut: string): string {
  if (DEBUT_ISO.test(brut.trim())) return isoVersDate(brut);
  const chiffres = brut.replace(/\D/g, '').slice(0, 8);
  if (chiffres.length <= 2) return chiffres;
  if (chiffres.length <= 4) return `${chiffres.slice(0, 2)}/${chiffres.slice(2)}`;
  return `${chiffres.slice(0, 2)}/${chiffres.slice(2, 4)}/${chiffres.slice(4)}`;
}

/**
 * Returns the check run on every keystroke: an incomplete date raises nothing beyond an impossible
 * day or month already typed; a complete one (10 characters) gets the full check.
 */
export function verifierDateEnSaisie(texte: string, obligatoire: boolean): ResultatDate {
  if (texte.trim() === '')
    return obligatoire ? { valide: false, message: MESSAGE_DATE_OBLIGATOIRE } : { valide: true };
  const chiffres = texte.replace(/\D/g, '');
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return { valide: false, message: MESSAGE_JOUR };
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return { valide: false, message: MESSAGE_MOIS };
  }
  return texte.length === 10 ? validerDate(texte) : { valide: true };
}

/** Returns the check made when the user leaves a date input: required-empty, or the full check. */
export function verifierDateEnSortie(texte: string, obligatoire: boolean): ResultatDate {
  if (texte.trim() === '')
    return obligatoire ? { valide: false, message: MESSAGE_DATE_OBLIGATOIRE } : { valide: true };
  return validerDate(texte);
}

/** Returns the characters [start, end) of the date part under a caret: day, month or year. */
export function segmentSousCurseur(position: number): readonly [number, number] {
  if (position <= 2) return [0, 2];
  if (position <= 5) return [3, 5];
  return [6, 10];
}
