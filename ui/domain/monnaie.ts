// Money as the interface writes it: whole currency units, space-separated thousands, then the
// profile's currency ("FCFA" or "CDF").
import { lireNombre } from './definition';
import { grouperMilliers } from './nombres';

/** The currency written when none is given. */
export const DEVISE_PAR_DEFAUT = 'FCFA';

/**
 * Returns a value written as money: rounded to whole units (halves toward +∞, so −2.5 gives −2),
 * a value that is not a number counting as 0, e.g. "1 234 568 FCFA".
 */
export function formaterMontant(valeur: unknown, devise: string = DEVISE_PAR_DEFAUT): string {
  // Math.round rounds halves toward +∞; −0.4 gives −0, which is not below zero.
  const arrondi = Math.round(lireNombre(valeur));
  return `${arrondi < 0 ? '-' : ''}${grouperMilliers(Math.abs(arrondi))} ${devise || DEVISE_PAR_DEFAUT}`;
}
