// The receipt printer's paper width, a setting of the company profile: backups keep it and the
// phones read the owner's, so a receipt comes out at the same width from every device.
import type { LargeurPapier } from '../bande/types';

export const CLE_LARGEUR_RECU = 'largeurRecuMm';
export const LARGEUR_RECU_PAR_DEFAUT: LargeurPapier = 80;

/** The width the profile sets, or the default when it sets none that a printer takes. */
export function largeurRecu(profil: Readonly<Record<string, unknown>>): LargeurPapier {
  const v = profil[CLE_LARGEUR_RECU];
  return v === 58 || v === 80 ? v : LARGEUR_RECU_PAR_DEFAUT;
}
