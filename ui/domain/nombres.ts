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
 * Returns the value of what was typed into an `entier` or `montant` input: spaces and every
 * character other than digits and "-" are dropped (the first "," counts as "."), and what is left
 * is read as a number; nothing, a lone "-" or an unreadable rest gives "".
 */
export function lireNombreSaisi(texte: string): NombreSaisi {
  const reste = texte
    .replace(/[\s\u00A0\u202F]/g, '')
    .replace(',', '.')
    .replace(/[^0-9-]/g, '');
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
