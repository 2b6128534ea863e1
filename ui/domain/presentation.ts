// How a field is labelled in forms and the record view, derived from its definition and the
// profile's currency each time it is drawn (never stored).
import type { DefinitionChamp, TypeChamp } from './definition';
import { estCleTelephone, estMonnaieFormulaire } from './faitsChamps';
import { estimerLargeurLibelle, raccourcirLibelle } from './libelles';
import { DEVISE_PAR_DEFAUT } from './monnaie';

export interface PresentationChamp {
  /** Short label; money fields end with the currency in parentheses. */
  readonly label: string;
  /** The full `libelle`. */
  readonly labelComplet: string;
  readonly placeholder: string;
  readonly hint: string;
  /** Full label, " — ", hint. */
  readonly tooltip: string;
  /** Estimated width of the label with its required mark, in em. */
  readonly largeurEmEstimee: number;
  /** The field may take half a row on a phone. */
  readonly compatibleDemiColonne: boolean;
}

/** Widest label (em, required mark included) that still fits half a phone row. */
const LARGEUR_MAX_DEMI_COLONNE = 8.6;
/** Longest option of a drop-down that still fits half a phone row. */
const OPTION_MAX_DEMI_COLONNE = 20;

const GROUPE_DEVISE = /\(\s*(?:FCFA|XAF|XOF|CDF|USD|EUR|F CFA)\s*\)/gi;
const INDICES_SANS_AIDE = new Set(['fcfa', 'xaf', 'xof', 'cdf', 'auto']);
const TYPES_DEMI_COLONNE: readonly TypeChamp[] = ['date', 'montant', 'entier', 'calcule', 'statut'];

/** Sample numbers shown in telephone inputs, one per currency zone the application serves. */
const EXEMPLE_TELEPHONE: Readonly<Record<string, string>> = {
  CDF: '+243 81 234 5678',
  FCFA: '+242 06 612 34 56',
};

function majusculeInitiale(texte: string): string {
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

/** Returns the label, hint, placeholder, tooltip and phone-layout facts of a field for a currency. */
export function presentationChamp(
  champ: DefinitionChamp,
  devise: string = DEVISE_PAR_DEFAUT,
): PresentationChamp {
  const monnaie = devise || DEVISE_PAR_DEFAUT;
  const labelComplet = champ.libelle.trim() || champ.cle;
  const groupe = /\(([^)]*)\)/.exec(labelComplet);
  const indice = groupe ? groupe[1].trim() : '';
  const base = labelComplet.replace(GROUPE_DEVISE, '').trim();
  const court = raccourcirLibelle(base);
  const enMonnaie = estMonnaieFormulaire(champ, labelComplet);

  const labelCourt = court.replace(/\s{2,}/g, ' ').trim();
  const label = enMonnaie ? `${labelCourt} (${monnaie})` : labelCourt;
  const largeurEmEstimee = estimerLargeurLibelle(champ.obligatoire ? `${label} *` : label);

  const typeCompatible =
    TYPES_DEMI_COLONNE.includes(champ.type) ||
    (champ.type === 'select' && (champ.options ?? []).every((o) => o.length <= OPTION_MAX_DEMI_COLONNE)) ||
    (champ.type === 'texte' && champ.court === true);
  const compatibleDemiColonne = typeCompatible && largeurEmEstimee <= LARGEUR_MAX_DEMI_COLONNE;

  const courtMinuscule = court.toLowerCase();
  let placeholder: string;
  if (champ.type === 'montant') placeholder = 'Ex. 25 000';
  else if (champ.type === 'entier') placeholder = 'Ex. 1';
  else if (estCleTelephone(champ.cle))
    placeholder = `Ex. ${EXEMPLE_TELEPHONE[monnaie] ?? EXEMPLE_TELEPHONE.FCFA}`;
  else if (champ.type === 'textarea') placeholder = 'Précisions ou notes (facultatif)';
  else placeholder = `Saisir ${courtMinuscule}`;

  let hint: string;
  if (indice !== '' && !INDICES_SANS_AIDE.has(indice.toLowerCase())) hint = majusculeInitiale(indice);
  else if (champ.type === 'montant') hint = 'Chiffres uniquement (espaces auto)';
  else if (champ.type === 'calcule') hint = 'Calcul automatique en temps réel';
  else if (champ.type === 'select' || champ.type === 'statut') hint = 'Choisir une option';
  else if (champ.type === 'textarea') hint = 'Notes facultatives';
  else hint = `Renseigner : ${courtMinuscule}`;

  return {
    label,
    labelComplet,
    placeholder,
    hint,
    tooltip: `${labelComplet} — ${hint}`,
    largeurEmEstimee,
    compatibleDemiColonne,
  };
}
