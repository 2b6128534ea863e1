// Choosing the business's country: the currency written after amounts and the header mentions
// follow it. Mentions typed earlier are replaced.
import { PAYS, type Pays } from '../../domain/pays';
import type { ProfilStructure } from '../../domain/profilStructure';

/** The two header lines of a country: its name, then its currency. */
export function mentionsPays(pays: Pays): string {
  return `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`;
}

/** The profile with the country `code`; an unknown code leaves the profile as it was. */
export function changerPays(profil: ProfilStructure, code: string): ProfilStructure {
  const pays = PAYS.find((p) => p.code === code);
  if (!pays) return profil;
  return { ...profil, paysCode: pays.code, devise: pays.deviseAffichee, mentionsDroite: mentionsPays(pays) };
}
