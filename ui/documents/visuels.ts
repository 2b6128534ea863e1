// Which of the profile's imported images a document shows: an image is printed only when its
// flag is on and the image is there.
import type { ProfilStructure } from '../domain/profilStructure';

export type Visuel = 'logo' | 'signature' | 'cachet';

export function imageAffichee(structure: ProfilStructure, image: Visuel): string | undefined {
  const [drapeau, donnees] =
    image === 'logo'
      ? [structure.afficherLogo, structure.logoDataUrl]
      : image === 'signature'
        ? [structure.apposerSignature, structure.signatureDataUrl]
        : [structure.apposerCachet, structure.cachetDataUrl];
  return drapeau === true && typeof donnees === 'string' && donnees !== '' ? donnees : undefined;
}
