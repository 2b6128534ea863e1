// The countries the application serves, with the currency each one writes after amounts.
// The order is the order of every country choice.

export interface Pays {
  readonly nom: string;
  /** ISO 3166-1 alpha-2 code. */
  readonly code: string;
  /** International dialling code, "+" and digits. */
  readonly indicatif: string;
  /** ISO 4217 currency code. */
  readonly devise: 'XAF' | 'XOF' | 'CDF';
  /** The text written after amounts. */
  readonly deviseAffichee: 'FCFA' | 'CDF';
}

export const PAYS: readonly Pays[] = [
  { nom: 'Cameroun', code: 'CM', indicatif: '+237', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'République centrafricaine', code: 'CF', indicatif: '+236', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'République du Congo', code: 'CG', indicatif: '+242', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Gabon', code: 'GA', indicatif: '+241', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Tchad', code: 'TD', indicatif: '+235', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Bénin', code: 'BJ', indicatif: '+229', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Burkina Faso', code: 'BF', indicatif: '+226', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: "Côte d'Ivoire", code: 'CI', indicatif: '+225', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Mali', code: 'ML', indicatif: '+223', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Niger', code: 'NE', indicatif: '+227', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Sénégal', code: 'SN', indicatif: '+221', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Togo', code: 'TG', indicatif: '+228', devise: 'XOF', deviseAffichee: 'FCFA' },
  {
    nom: 'République démocratique du Congo',
    code: 'CD',
    indicatif: '+243',
    devise: 'CDF',
    deviseAffichee: 'CDF',
  },
];

/** The country used for a missing or unknown code. */
export const CODE_PAYS_PAR_DEFAUT = 'CG';

/** Returns the country whose code equals `code`, or the Republic of the Congo for any other or missing code. */
export function trouverPays(code?: string | null): Pays {
  return PAYS.find((p) => p.code === code) ?? PAYS.find((p) => p.code === CODE_PAYS_PAR_DEFAUT)!;
}

/** Returns the text of a country in a choice list, e.g. "Cameroun (+237 — FCFA)". */
export function libellePays(pays: Pays): string {
  return `${pays.nom} (${pays.indicatif} — ${pays.deviseAffichee})`;
}
