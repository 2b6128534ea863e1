// Light or dark theme, per device and per signed-in account.
import { ecrireCle, lireCle, type Stockage } from '../store/stockage';

export type Theme = 'clair' | 'sombre';

export const CLE_THEME = 'tekvor-theme';
export const cleThemeCompte = (compteId: string) => `${CLE_THEME}-${compteId}`;

/** The device's theme: "sombre" gives the dark theme, anything else the light one. */
export function lireThemeAppareil(stockage: Stockage | undefined): Theme {
  return lireCle(stockage, CLE_THEME) === 'sombre' ? 'sombre' : 'clair';
}

/** An account's own theme, falling back to the device's. */
export function lireThemeCompte(stockage: Stockage | undefined, compteId: string): Theme {
  const propre = lireCle(stockage, cleThemeCompte(compteId));
  if (propre === 'sombre' || propre === 'clair') return propre;
  return lireThemeAppareil(stockage);
}

export function memoriserTheme(stockage: Stockage | undefined, theme: Theme, compteId: string | null): void {
  ecrireCle(stockage, CLE_THEME, theme);
  if (compteId) ecrireCle(stockage, cleThemeCompte(compteId), theme);
}

export function appliquerTheme(theme: Theme, racine: HTMLElement = document.documentElement): void {
  racine.setAttribute('data-theme', theme);
}

export const basculerTheme = (theme: Theme): Theme => (theme === 'clair' ? 'sombre' : 'clair');
