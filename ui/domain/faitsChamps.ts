// What the screens need to know about a field beyond its value: whether it is money (three
// tests, each serving its own place), whether its key calls for a telephone keyboard, how wide
// it is in the form, and how the lists size and align its column. Every screen asks here, so a
// field is never money in one place by one rule and plain in another by a copy of it.
import type { DefinitionChamp } from './definition';

/** The words of a space-separated list. */
const mots = (liste: string): readonly string[] => liste.split(' ');

function contientUn(texte: string, morceaux: readonly string[]): boolean {
  return morceaux.some((m) => texte.includes(m));
}

// ---------------------------------------------------------------------------------------------
// Money. Three tests, not one: the form's label, the list cells and the phone list each have
// their own, and they disagree on purpose (a balance is money everywhere but in the phone list;
// a stock value is money only in the desktop list and the record view).

const MOT_DEVISE = /\b(?:FCFA|XAF|XOF|CDF|F CFA)\b/i;
const CLES_MONNAIE_FORMULAIRE = mots('montant solde total part_ reste arriere avance cout prix');
const CLES_PAS_MONNAIE_FORMULAIRE = mots('moyenne pct pourcent');
const CLES_MONTANT_LISTE = mots('total reste valeur montant cout recette');
const CLES_MONTANT_TELEPHONE = mots('montant solde total verse attendu arriere avance cout prix part_');
const CLES_PAS_MONTANT_TELEPHONE = mots('moyenne pct');

/**
 * Returns whether the form labels a field with the currency: amounts, and computed fields whose
 * label names a currency or whose key (any case) speaks of money but not of an average or a rate.
 */
export function estMonnaieFormulaire(champ: DefinitionChamp, labelComplet: string = champ.libelle): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  const cle = champ.cle.toLowerCase();
  const parleDArgent = MOT_DEVISE.test(labelComplet) || contientUn(cle, CLES_MONNAIE_FORMULAIRE);
  return parleDArgent && !contientUn(cle, CLES_PAS_MONNAIE_FORMULAIRE);
}

/**
 * Returns whether a field is amount-like: shown as money in the desktop list cells and the record
 * view, and sorted as a number. Computed keys are matched as written (case counts).
 */
export function estMontantListe(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  return champ.type === 'calcule' && contientUn(champ.cle, CLES_MONTANT_LISTE);
}

/** Returns whether a field is a money column of the phone list, shown as money and summed in its total row. */
export function estMontantTelephone(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  const cle = champ.cle.toLowerCase();
  return contientUn(cle, CLES_MONTANT_TELEPHONE) && !contientUn(cle, CLES_PAS_MONTANT_TELEPHONE);
}

// ---------------------------------------------------------------------------------------------
// Telephone

const CLES_TELEPHONE = mots('telephone tel whatsapp');

/** Returns whether a key names a telephone-like value (telephone keyboard, sample number). */
export function estCleTelephone(cle: string): boolean {
  return contientUn(cle.toLowerCase(), CLES_TELEPHONE);
}

// ---------------------------------------------------------------------------------------------
// Width in the form: a profile and a weight from the field's kind, key and label, for any module
// (the word lists name fields of many trades, not only this workshop's). The first rule wins.

export type ProfilLargeur = 'pleine_largeur' | 'compact' | 'modere' | 'genereux' | 'etendu';

export interface Largeur {
  readonly profil: ProfilLargeur;
  /** Share of a 100-wide form row the field asks for. */
  readonly poids: number;
}

const PLEINE: Largeur = { profil: 'pleine_largeur', poids: 100 };
const COMPACT: Largeur = { profil: 'compact', poids: 10 };
const MODERE: Largeur = { profil: 'modere', poids: 20 };
const GENEREUX: Largeur = { profil: 'genereux', poids: 30 };
const ETENDU: Largeur = { profil: 'etendu', poids: 40 };

const TEXTE_LONG =
  /observation|commentaire|remarque|notes?_?long|description_?long|protocole|programme_?detail|consignes|bibliographie/;
const CLES_COMPACTES = new Set(
  mots(
    'age coefficient coef credit credits credit_ects credits_ects credit_valides credits_valides ' +
      'seuil seuil_alerte seuil_mini quantite quantite_stock qte effectif effectif_presents ' +
      'nouveaux_visiteurs taille_foyer duree duree_jours duree_minutes heures heures_prevues ' +
      'temps_compose note note_obtenue note_visee taux pourcent pourcentage rang etage places ' +
      'chambres pax score code_postal cp',
  ),
);
const COMPTEUR = /^(?:nb|nombre)_[a-z0-9_]+$/;
const ENTIERS_NON_COMPACTS = mots(
  'kilometr compteur annee surface superficie montant prix cout valeur budget solde reste verse ' +
    'attendu salaire loyer taxe',
);
const REFERENCE = /^(?:code|ref|reference|numero|num|matricule)(?:_|$)/;
const MOTS_LIEU = mots(
  'adresse rue avenue boulevard voie lieu emplacement etablissement universite centre organisme ' +
    'prestataire fournisseur grossiste bailleur compagnie hotel destination consulat departement ' +
    'ministere classe_therapeutique categorie rubrique poste volet bloc service guichet chapitre ' +
    'procedure itineraire trajet bien logement immeuble fonction signataire_fonction mutuelle entite',
);
const MOTS_NOM = mots(
  'nom_complet nom_prenom client_nom patient_nom conducteur_nom nom_patient nom_client nom_fidele ' +
    'nom_organisme nom_structure signataire_nom chauffeur beneficiaire employe salarie fidele ' +
    'responsable prescripteur enseignant designation intitule libelle motif sujet theme objet ' +
    'formation matiere medicament article prestation evenement email courriel',
);
const MOTS_MODERES = mots(
  'ville commune localite quartier cellule pays zone telephone tel whatsapp date statut etat mode_ ' +
    'sens type_ session serie niveau salle amphi rayon creneau plaque immatriculation lot code ref ' +
    'reference numero num matricule civilite sexe genre pin identifiant kilometr surface superficie',
);
const LIBELLE_MODERE = /(?:^|[^\p{L}\p{N}_])(?:ville|commune|localité|téléphone)(?![\p{L}\p{N}_])/u;
/** A drop-down whose longest option is longer than this asks for a generous width. */
const LONGUEUR_OPTION_GENEREUSE = 24;

const contientMot = (texte: string, mot: string) =>
  new RegExp(`(?:^|[^\\p{L}\\p{N}_])${mot}(?![\\p{L}\\p{N}_])`, 'u').test(texte);

/** Returns the width profile and weight of a field in the form. */
/** Returns whether a field names who or what a record is about (a client, an article, an operation). */
export function estChampNom(champ: DefinitionChamp): boolean {
  return contientUn(champ.cle, MOTS_NOM) || champ.libelle.toLowerCase().includes('nom complet');
}

export function largeurChamp(champ: DefinitionChamp): Largeur {
  const cle = champ.cle.toLowerCase();
  const libelle = champ.libelle.toLowerCase();
  if (champ.type === 'textarea' || TEXTE_LONG.test(cle)) return PLEINE;
  if (CLES_COMPACTES.has(cle) || COMPTEUR.test(cle) || contientMot(libelle, 'age')) return COMPACT;
  if (champ.type === 'entier' && !contientUn(cle, ENTIERS_NON_COMPACTS)) return COMPACT;
  if (
    champ.type === 'date' ||
    champ.type === 'montant' ||
    champ.type === 'calcule' ||
    champ.type === 'statut'
  )
    return MODERE;
  if (estCleReference(cle)) return MODERE;
  if (champ.type === 'select') {
    const plusLongue = Math.max(0, ...(champ.options ?? []).map((o) => o.length));
    return plusLongue > LONGUEUR_OPTION_GENEREUSE || contientUn(cle, MOTS_LIEU) ? GENEREUX : MODERE;
  }
  if (contientUn(cle, MOTS_NOM) || libelle.includes('nom complet')) return ETENDU;
  if (contientUn(cle, MOTS_LIEU) || contientMot(libelle, 'adresse')) return GENEREUX;
  if (contientUn(cle, MOTS_MODERES) || LIBELLE_MODERE.test(libelle)) return MODERE;
  if (champ.court) return MODERE;
  return GENEREUX;
}

// ---------------------------------------------------------------------------------------------
// List columns

export type Alignement = 'left' | 'center' | 'right';

/**
 * How a desktop list column is sized. Columns whose values have a known length (the record's
 * code, dates, amounts, whole numbers, telephone numbers, status badges) take what they need;
 * `partage` columns share the width the others leave. The widths themselves belong to the style
 * sheet, which narrows them when the list is narrow.
 */
export type GabaritColonne = 'reference' | 'date' | 'montant' | 'entier' | 'telephone' | 'statut' | 'partage';

/** Returns how a desktop list column is sized; `premiere` is true for the list's first column. */
export function gabaritColonneBureau(champ: DefinitionChamp, premiere: boolean): GabaritColonne {
  if (champ.type === 'date') return 'date';
  if (estMontantListe(champ)) return 'montant';
  if (champ.type === 'entier') return 'entier';
  if (champ.type === 'statut') return 'statut';
  if (premiere && estCleReference(champ.cle)) return 'reference';
  if (champ.type === 'texte' && estCleTelephone(champ.cle)) return 'telephone';
  return 'partage';
}

/** Returns whether a key names a record's reference code (`code_client`, `numero_ticket`, `ref`). */
export function estCleReference(cle: string): boolean {
  return REFERENCE.test(cle.trim().toLowerCase());
}

/**
 * Returns the default alignment of a column in the desktop list and the list documents: amounts
 * and whole numbers right, dates, statuses and reference codes centred, the rest left.
 */
export function alignementColonne(champ: DefinitionChamp): Alignement {
  if (estMontantListe(champ) || champ.type === 'entier') return 'right';
  if (champ.type === 'date' || champ.type === 'statut' || estCleReference(champ.cle)) return 'center';
  return 'left';
}

/** Returns the alignment of a phone list column: phone amounts and whole numbers right, status and dates centred. */
export function alignementTelephone(champ: DefinitionChamp): Alignement {
  if (estMontantTelephone(champ) || champ.type === 'entier') return 'right';
  if (champ.type === 'statut' || champ.type === 'date') return 'center';
  return 'left';
}
