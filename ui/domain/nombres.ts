// Whole numbers and amounts as the number input types and shows them: digits only while typing,
// space-separated thousands once the input loses the focus.

/** What a number input holds: a number, or "" when nothing was typed. */
export type NombreSaisi = number | '';

/** Returns the digits of a non-negative whole number with a space between each group of three from the right. */
export function grouperMilliers(entierPositif: number): string {
  // BigInt writes every digit, where String() switches to exponent notation from 1e21.
  const chiffres = BigInt(entierPositif).toString();
  return chiffres.replace(/\B(?=(\d{3})+$)/g, ' ');
}

/**
 * Returns what a number input keeps of a typed text: its digits and "-" signs, in order. Spaces,
 * letters, "," and "." all go (a "," read as "." goes with the other points).
 */
export function nettoyerNombreSaisi(texte: string): string {
  return texte.replace(/[^0-9-]/g, '');
}

/** Returns where a caret at `position` in `texte` lands once the text is cleaned. */
export function positionApresNettoyage(texte: string, position: number): number {
  return nettoyerNombreSaisi(texte.slice(0, position)).length;
}

/**
 * Returns the selection to set in `brut` (the plain text an input switches to when it takes the
 * focus) for a selection `debut`–`fin` in `affiche` (its grouped text): the whole text stays the
 * whole text, and a caret keeps its place among the characters, so a Tab still selects all and a
 * click still lands between the same digits.
 */
export function reporterSelection(
  affiche: string,
  debut: number,
  fin: number,
  brut: string,
): readonly [number, number] {
  if (affiche.length > 0 && debut === 0 && fin >= affiche.length) return [0, brut.length];
  const borner = (p: number) => Math.min(positionApresNettoyage(affiche, p), brut.length);
  return [borner(debut), borner(fin)];
}

/**
 * Returns the value of what was typed into an `entier` or `montant` input: spaces and every
 * character other than digits and "-" are dropped (the first "," counts as "."), and what is left
 * is read as a number; nothing, a lone "-" or an unreadable rest gives "".
 */
export function lireNombreSaisi(texte: string): NombreSaisi {
  const reste = nettoyerNombreSaisi(texte);
  if (reste === '' || reste === '-') return '';
  const nombre = Number(reste);
  return Number.isFinite(nombre) ? nombre : '';
}

/** Reads a value the way it is shown: whitespace removed, first "," as "."; null when it is not a finite number. */
function lireValeurAffichee(valeur: unknown): number | null {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : null;
  const texte = String(valeur)
    .replace(/[\s\u00A0\u202F]/g, '')
    .replace(',', '.');
  if (texte === '') return null;
  const nombre = Number(texte);
  return Number.isFinite(nombre) ? nombre : null;
}

/**
 * Returns the text a number input displays: the raw value while it has the focus, otherwise the
 * whole part with space-separated thousands (a value that is not a number is shown unchanged).
 */
export function afficherNombre(valeur: unknown, focus: boolean): string {
  if (valeur === '' || valeur === undefined || valeur === null) return '';
  if (focus) return String(valeur);
  const nombre = lireValeurAffichee(valeur);
  if (nombre === null) return String(valeur);
  const entier = Math.trunc(Math.abs(nombre));
  // A fraction of a negative unit has no whole part: show 0 rather than "-0".
  return (nombre < 0 && entier !== 0 ? '-' : '') + grouperMilliers(entier);
}
