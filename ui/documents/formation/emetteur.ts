// Who issues the training certificates and diplomas: the workshop itself, from its own settings
// (business name, signature city, signatory, and the logo, signature and stamp it chose to show).
// What the settings leave empty prints as a blank to fill in by hand, never as invented data.
import type { ProfilStructure } from '../../domain/profilStructure';
import { nonVide, texteSignature } from '../enteteDocument';
import { imageAffichee } from '../visuels';

export interface IdentiteEmetteur {
  readonly nom: string;
  /** A line under the name; empty when the settings give none. */
  readonly slogan: string;
  /** A WhatsApp contact to print; empty when the settings give none. */
  readonly contactSupport: string;
  readonly ville: string;
  readonly titreSignataire: string;
  /** Empty: the line is left for a handwritten name. */
  readonly nomSignataire: string;
  /** Image data URLs, present only when the settings show them. */
  readonly logo?: string;
  readonly signature?: string;
  readonly cachet?: string;
}

/** The name printed when the business has none yet. */
export const NOM_EMETTEUR_VIDE = 'Mon Entreprise';

export function emetteurDuProfil(profil: ProfilStructure): IdentiteEmetteur {
  const { ville, fonction, nom } = texteSignature(profil);
  return {
    nom: nonVide(profil.nomOrganisme) ? profil.nomOrganisme.trim() : NOM_EMETTEUR_VIDE,
    slogan: '',
    contactSupport: '',
    ville,
    titreSignataire: fonction,
    nomSignataire: nom,
    logo: imageAffichee(profil, 'logo'),
    signature: imageAffichee(profil, 'signature'),
    cachet: imageAffichee(profil, 'cachet'),
  };
}
