// The owner set-up assistant's logic: its draft (every field but the PIN, kept across reloads),
// the checks before creation and the first company profile built from the chosen country.
import { trouverPays } from '../domain/pays';
import { PROFIL_PAR_DEFAUT, type ProfilStructure } from '../domain/profilStructure';
import { pinComplet } from './pin';
import { ecrireCle, lireCle, supprimerCle, type Stockage } from '../store/stockage';

export const CLE_BROUILLON_ASSISTANT = 'tekvor-assistant-draft-v1';

export interface BrouillonAssistant {
  etape: 1 | 2;
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export const BROUILLON_INITIAL: Readonly<BrouillonAssistant> = Object.freeze({
  etape: 1,
  identifiant: 'proprietaire',
  nomOrganisme: '',
  paysCode: 'CG',
  villeSignature: 'Brazzaville',
  signataireNom: '',
  signataireFonction: 'Le Directeur',
});

const CHAMPS_TEXTE = [
  'identifiant',
  'nomOrganisme',
  'paysCode',
  'villeSignature',
  'signataireNom',
  'signataireFonction',
] as const;

/** The saved draft over the initial values, taking each field only when it has the right type. */
export function lireBrouillon(stockage: Stockage | undefined): BrouillonAssistant {
  const brouillon: BrouillonAssistant = { ...BROUILLON_INITIAL };
  const texte = lireCle(stockage, CLE_BROUILLON_ASSISTANT);
  if (texte === null) return brouillon;
  let lu: unknown;
  try {
    lu = JSON.parse(texte);
  } catch {
    return brouillon;
  }
  if (!lu || typeof lu !== 'object') return brouillon;
  const objet = lu as Record<string, unknown>;
  if (objet.etape === 1 || objet.etape === 2) brouillon.etape = objet.etape;
  for (const champ of CHAMPS_TEXTE) {
    const v = objet[champ];
    if (typeof v === 'string') brouillon[champ] = v;
  }
  return brouillon;
}

export function ecrireBrouillon(stockage: Stockage | undefined, brouillon: BrouillonAssistant): void {
  const { etape, identifiant, nomOrganisme, paysCode, villeSignature, signataireNom, signataireFonction } =
    brouillon;
  ecrireCle(
    stockage,
    CLE_BROUILLON_ASSISTANT,
    JSON.stringify({
      etape,
      identifiant,
      nomOrganisme,
      paysCode,
      villeSignature,
      signataireNom,
      signataireFonction,
    }),
  );
}

export function effacerBrouillon(stockage: Stockage | undefined): void {
  supprimerCle(stockage, CLE_BROUILLON_ASSISTANT);
}

/** The first refusal before creation, or null when the owner may be created. */
export function refusCreation(identifiant: string, pin: string): string | null {
  if (identifiant.trim() === '') return "L'identifiant Propriétaire est obligatoire.";
  if (!pinComplet(pin)) return 'Le code PIN doit comporter exactement 6 chiffres.';
  return null;
}

/** The first company profile: the assistant's answers, the defaults for what was left empty. */
export function construireProfil(brouillon: BrouillonAssistant): ProfilStructure {
  const pays = trouverPays(brouillon.paysCode);
  return {
    ...PROFIL_PAR_DEFAUT,
    nomOrganisme: brouillon.nomOrganisme.trim() || 'Mon Entreprise',
    niveaux: [],
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`,
    villeSignature: brouillon.villeSignature.trim() || 'Brazzaville',
    signataireTitre: '',
    signataireNom: brouillon.signataireNom.trim(),
    signataireFonction: brouillon.signataireFonction.trim() || 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}
