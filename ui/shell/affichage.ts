// Display preferences of form fields (input height, label gap), per form factor and account.
import { ecrireCle, lireCle, type Stockage } from '../store/stockage';

export interface PreferencesAffichage {
  hauteurChampPx: number;
  espacementLibellePx: number;
}

export const HAUTEUR_MIN = 40;
export const HAUTEUR_MAX = 56;
export const ECART_MIN = 2;
export const ECART_MAX = 16;
const VERSION_SCHEMA_AFFICHAGE = 2;

const CLE_BUREAU = 'tekvor-form-affichage';
const CLE_TELEPHONE = 'tekvor-form-affichage-android';

export function defautsAffichage(telephone: boolean): PreferencesAffichage {
  return telephone
    ? { hauteurChampPx: 40, espacementLibellePx: 2 }
    : { hauteurChampPx: 44, espacementLibellePx: 8 };
}

/** The device key and, with an account, the per-account key of a form factor. */
export function clesAffichage(
  telephone: boolean,
  compteId: string | null,
): { appareil: string; compte: string | null } {
  const appareil = telephone ? CLE_TELEPHONE : CLE_BUREAU;
  return { appareil, compte: compteId ? `${appareil}-${compteId}` : null };
}

const borner = (v: number, min: number, max: number) => Math.min(max, Math.max(min, v));

export function bornerAffichage(p: PreferencesAffichage): PreferencesAffichage {
  return {
    hauteurChampPx: borner(p.hauteurChampPx, HAUTEUR_MIN, HAUTEUR_MAX),
    espacementLibellePx: borner(p.espacementLibellePx, ECART_MIN, ECART_MAX),
  };
}

function nombreOu(v: unknown, defaut: number): number {
  return typeof v === 'number' && Number.isFinite(v) && v !== 0 ? v : defaut;
}

function lireEnregistrement(stockage: Stockage | undefined, cle: string): Record<string, unknown> | null {
  const texte = lireCle(stockage, cle);
  if (texte === null) return null;
  try {
    const v: unknown = JSON.parse(texte);
    return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

/**
 * Reads the preferences of a form factor: the account's record, else the device's, else the
 * defaults. On a phone, an untouched record holding the desktop defaults is replaced by the
 * phone's (older versions stored 44 / 8 everywhere).
 */
export function lireAffichage(
  stockage: Stockage | undefined,
  telephone: boolean,
  compteId: string | null,
): PreferencesAffichage {
  const defauts = defautsAffichage(telephone);
  const cles = clesAffichage(telephone, compteId);
  const stocke =
    (cles.compte ? lireEnregistrement(stockage, cles.compte) : null) ??
    lireEnregistrement(stockage, cles.appareil);
  if (stocke === null) return defauts;
  const lu = bornerAffichage({
    hauteurChampPx: nombreOu(stocke.hauteurChampPx, defauts.hauteurChampPx),
    espacementLibellePx: nombreOu(stocke.espacementLibellePx, defauts.espacementLibellePx),
  });
  if (
    telephone &&
    stocke.personnaliseParUtilisateur !== true &&
    stocke.hauteurChampPx === 44 &&
    stocke.espacementLibellePx === 8
  ) {
    const remplace = JSON.stringify({
      ...defauts,
      personnaliseParUtilisateur: false,
      versionSchema: VERSION_SCHEMA_AFFICHAGE,
    });
    ecrireCle(stockage, cles.appareil, remplace);
    if (cles.compte) ecrireCle(stockage, cles.compte, remplace);
    return defauts;
  }
  return lu;
}

/** Writes the preferences under the device key and the account's key, keeping the personalised flag. */
export function memoriserAffichage(
  stockage: Stockage | undefined,
  preferences: PreferencesAffichage,
  telephone: boolean,
  compteId: string | null,
): PreferencesAffichage {
  const bornees = bornerAffichage(preferences);
  const cles = clesAffichage(telephone, compteId);
  for (const cle of [cles.appareil, cles.compte]) {
    if (!cle) continue;
    const personnalise = lireEnregistrement(stockage, cle)?.personnaliseParUtilisateur === true;
    ecrireCle(
      stockage,
      cle,
      JSON.stringify({
        ...bornees,
        personnaliseParUtilisateur: personnalise,
        versionSchema: VERSION_SCHEMA_AFFICHAGE,
      }),
    );
  }
  return bornees;
}

/** Sets the sizes every input, drop-down, date box and field label of the interface follows. */
export function appliquerAffichage(
  p: PreferencesAffichage,
  racine: HTMLElement = document.documentElement,
): void {
  racine.style.setProperty('--hauteur-champ', `${p.hauteurChampPx}px`);
  racine.style.setProperty('--ecart-libelle', `${p.espacementLibellePx}px`);
}
