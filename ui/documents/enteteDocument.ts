// What every rendition prints in a document's header, read once from the description: the
// business's extra lines under its name and the block at the top right (mentions, reference, date).
import type { ProfilStructure } from '../domain/profilStructure';
import type { DescriptionDocument } from './types';

export const nonVide = (t: unknown): t is string => typeof t === 'string' && t.trim() !== '';

/** The profile's `niveaux` that have text; a stored value that is not a list prints nothing. */
export function niveauxImprimes(s: ProfilStructure): string[] {
  return Array.isArray(s.niveaux) ? s.niveaux.filter(nonVide) : [];
}

/** The mentions, one line each, blank lines left out. */
export function lignesMentions(s: ProfilStructure): string[] {
  return String(s.mentionsDroite ?? '')
    .split('\n')
    .filter(nonVide);
}

/** The right-hand header block: the mentions, "Réf. : …" when there is a reference, "Date : …". */
export function blocDroitEntete(desc: DescriptionDocument): string[] {
  return [
    ...lignesMentions(desc.structure),
    nonVide(desc.reference) ? `Réf. : ${desc.reference}` : '',
    nonVide(desc.dateDocument) ? `Date : ${desc.dateDocument}` : '',
  ].filter(nonVide);
}

/** The signature block's lines: the city (a blank to fill in by hand when none), the function, the name. */
export function texteSignature(s: ProfilStructure): { ville: string; fonction: string; nom: string } {
  return {
    ville: nonVide(s.villeSignature) ? s.villeSignature : '________',
    fonction: nonVide(s.signataireFonction) ? s.signataireFonction : 'Le Responsable',
    nom: [s.signataireTitre, s.signataireNom].filter(nonVide).join(' '),
  };
}
