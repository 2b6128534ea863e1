// What a title document says: a module certificate or the end-of-training diploma, its learner,
// mark, dates and reference, and the file name it is saved under.
import { NOM_APPLICATION } from '../../domain/application';

export type TypeTitre = 'certificat' | 'diplome';

export interface TitreFormation {
  readonly type: TypeTitre;
  readonly apprenant: string;
  /** The module's name; empty for a diploma. */
  readonly module: string;
  /** Out of 20; unused for a diploma. */
  readonly note: number;
  /** JJ/MM/AAAA. */
  readonly dateReussite: string;
  /** JJ/MM/AAAA. */
  readonly dateDelivrance: string;
  readonly reference: string;
}

export const NOMBRE_MODULES_DIPLOME = 5;

export function intituleTitre(type: TypeTitre): string {
  return type === 'certificat'
    ? 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE'
    : 'DIPLÔME OFFICIEL TEKVOR DE FIN DE FORMATION';
}

export function enteteDialogueTitre(type: TypeTitre): string {
  return type === 'certificat' ? 'Certificat de réussite TEKVOR' : 'Diplôme officiel TEKVOR';
}

export function nomFichierTitre(t: Pick<TitreFormation, 'type' | 'reference'>): string {
  return `${t.type === 'certificat' ? 'Certificat' : 'Diplome'}-TEKVOR-${t.reference}.pdf`;
}

/** The shorter statement of the on-screen rendering. */
export function mentionEcran(t: TitreFormation, emetteur: string): string {
  return t.type === 'certificat'
    ? `${emetteur} certifie que ${t.apprenant} a réussi le module « ${t.module} » de ${NOM_APPLICATION} avec la note vérifiée de ${t.note}/20.`
    : `${emetteur} certifie que ${t.apprenant} a réussi l'intégralité des ${NOMBRE_MODULES_DIPLOME} modules de formation à l'utilisation de ${NOM_APPLICATION}.`;
}

/**
 * The name a title is made out to unless the owner corrects it: the account's full name, else
 * the signatory's name from the settings (an owner set up with a PIN only has no full name),
 * else the account's identifier.
 */
export function nomTitulaireSuggere(
  compte: { identifiant: string; nom_complet: string },
  profil: { signataireNom?: string },
): string {
  return compte.nom_complet.trim() || String(profil.signataireNom ?? '').trim() || compte.identifiant;
}
