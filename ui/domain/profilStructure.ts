// The company profile: the business identity printed on documents, and its defaults. A stored or
// received profile is always read over these defaults, field by field, keeping unknown fields.

export interface ProfilStructure {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
  /** Where WhatsApp messages without a recipient of their own go; none (or empty): the user picks. */
  whatsappParDefaut?: string;
  [autre: string]: unknown;
}

export const PROFIL_PAR_DEFAUT: Readonly<ProfilStructure> = Object.freeze({
  nomOrganisme: 'Mon Entreprise',
  niveaux: [],
  paysCode: 'CG',
  devise: 'FCFA',
  mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
  villeSignature: 'Brazzaville',
  signataireTitre: '',
  signataireNom: '',
  signataireFonction: 'Le Responsable',
  afficherLogo: false,
  apposerSignature: false,
  apposerCachet: false,
});

/** A stored or received profile over the defaults; unknown fields are kept. */
export function superposerProfil(stocke: unknown): ProfilStructure {
  const profil: ProfilStructure = { ...PROFIL_PAR_DEFAUT, niveaux: [] };
  if (stocke && typeof stocke === 'object' && !Array.isArray(stocke)) {
    for (const [cle, valeur] of Object.entries(stocke)) if (valeur !== undefined) profil[cle] = valeur;
  }
  return profil;
}
