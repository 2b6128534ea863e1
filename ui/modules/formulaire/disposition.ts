// Form layout: each field gets a width profile and weight from its kind, fields are packed into
// rows of up to 100 (at most four fields), lonely short fields are merged back, and each row's
// weights become whole percentages adding up to 100. Phones pair half-width fields instead.
import type { DefinitionChamp, DefinitionModule } from '../../domain/definition';
import { presentationChamp } from '../../domain/presentation';

export type ProfilLargeur = 'pleine_largeur' | 'compact' | 'modere' | 'genereux' | 'etendu';

export interface Largeur {
  readonly profil: ProfilLargeur;
  readonly poids: number;
}

const PLEINE: Largeur = { profil: 'pleine_largeur', poids: 100 };
const COMPACT: Largeur = { profil: 'compact', poids: 10 };
const MODERE: Largeur = { profil: 'modere', poids: 20 };
const GENEREUX: Largeur = { profil: 'genereux', poids: 30 };
const ETENDU: Largeur = { profil: 'etendu', poids: 40 };

const LONG_TEXTE =
  /observation|commentaire|remarque|notes?_?long|description_?long|protocole|programme_?detail|consignes|bibliographie/;
const CLES_COMPACTES = new Set([
  'age',
  'coefficient',
  'coef',
  'credit',
  'credits',
  'credit_ects',
  'credits_ects',
  'credit_valides',
  'credits_valides',
  'seuil',
  'seuil_alerte',
  'seuil_mini',
  'quantite',
  'quantite_stock',
  'qte',
  'effectif',
  'effectif_presents',
  'nouveaux_visiteurs',
  'taille_foyer',
  'duree',
  'duree_jours',
  'duree_minutes',
  'heures',
  'heures_prevues',
  'temps_compose',
  'note',
  'note_obtenue',
  'note_visee',
  'taux',
  'pourcent',
  'pourcentage',
  'rang',
  'etage',
  'places',
  'chambres',
  'pax',
  'score',
  'code_postal',
  'cp',
]);
const COMPTEUR = /^(?:nb|nombre)_[a-z0-9_]+$/;
const ENTIERS_NON_COMPACTS = [
  'kilometr',
  'compteur',
  'annee',
  'surface',
  'superficie',
  'montant',
  'prix',
  'cout',
  'valeur',
  'budget',
  'solde',
  'reste',
  'verse',
  'attendu',
  'salaire',
  'loyer',
  'taxe',
];
const REFERENCE = /^(?:code|ref|reference|numero|num|matricule)(?:_|$)/;
const MOTS_LIEU = [
  'adresse',
  'rue',
  'avenue',
  'boulevard',
  'voie',
  'lieu',
  'emplacement',
  'etablissement',
  'universite',
  'centre',
  'organisme',
  'prestataire',
  'fournisseur',
  'grossiste',
  'bailleur',
  'compagnie',
  'hotel',
  'destination',
  'consulat',
  'departement',
  'ministere',
  'classe_therapeutique',
  'categorie',
  'rubrique',
  'poste',
  'volet',
  'bloc',
  'service',
  'guichet',
  'chapitre',
  'procedure',
  'itineraire',
  'trajet',
  'bien',
  'logement',
  'immeuble',
  'fonction',
  'signataire_fonction',
  'mutuelle',
  'entite',
];
const MOTS_NOM = [
  'nom_complet',
  'nom_prenom',
  'client_nom',
  'patient_nom',
  'conducteur_nom',
  'nom_patient',
  'nom_client',
  'nom_fidele',
  'nom_organisme',
  'nom_structure',
  'signataire_nom',
  'chauffeur',
  'beneficiaire',
  'employe',
  'salarie',
  'fidele',
  'responsable',
  'prescripteur',
  'enseignant',
  'designation',
  'intitule',
  'libelle',
  'motif',
  'sujet',
  'theme',
  'objet',
  'formation',
  'matiere',
  'medicament',
  'article',
  'prestation',
  'evenement',
  'email',
  'courriel',
];
const MOTS_MODERES = [
  'ville',
  'commune',
  'localite',
  'quartier',
  'cellule',
  'pays',
  'zone',
  'telephone',
  'tel',
  'whatsapp',
  'date',
  'statut',
  'etat',
  'mode_',
  'sens',
  'type_',
  'session',
  'serie',
  'niveau',
  'salle',
  'amphi',
  'rayon',
  'creneau',
  'plaque',
  'immatriculation',
  'lot',
  'code',
  'ref',
  'reference',
  'numero',
  'num',
  'matricule',
  'civilite',
  'sexe',
  'genre',
  'pin',
  'identifiant',
  'kilometr',
  'surface',
  'superficie',
];
const LIBELLE_MODERE = /(?:^|[^\p{L}\p{N}_])(?:ville|commune|localité|téléphone)(?![\p{L}\p{N}_])/u;
const LONGUEUR_OPTION_GENEREUSE = 24;

const contient = (texte: string, morceaux: readonly string[]) => morceaux.some((m) => texte.includes(m));
const contientMot = (texte: string, mot: string) =>
  new RegExp(`(?:^|[^\\p{L}\\p{N}_])${mot}(?![\\p{L}\\p{N}_])`, 'u').test(texte);

/** Width profile and weight of a field; the first matching rule wins. */
export function largeurChamp(champ: DefinitionChamp): Largeur {
  const cle = champ.cle.toLowerCase();
  const libelle = champ.libelle.toLowerCase();
  if (champ.type === 'textarea' || LONG_TEXTE.test(cle)) return PLEINE;
  if (CLES_COMPACTES.has(cle) || COMPTEUR.test(cle) || contientMot(libelle, 'age')) return COMPACT;
  if (champ.type === 'entier' && !contient(cle, ENTIERS_NON_COMPACTS)) return COMPACT;
  if (
    champ.type === 'date' ||
    champ.type === 'montant' ||
    champ.type === 'calcule' ||
    champ.type === 'statut'
  )
    return MODERE;
  if (REFERENCE.test(cle)) return MODERE;
  if (champ.type === 'select') {
    const plusLongue = Math.max(0, ...(champ.options ?? []).map((o) => o.length));
    return plusLongue > LONGUEUR_OPTION_GENEREUSE || contient(cle, MOTS_LIEU) ? GENEREUX : MODERE;
  }
  if (contient(cle, MOTS_NOM) || libelle.includes('nom complet')) return ETENDU;
  if (contient(cle, MOTS_LIEU) || contientMot(libelle, 'adresse')) return GENEREUX;
  if (contient(cle, MOTS_MODERES) || LIBELLE_MODERE.test(libelle)) return MODERE;
  if (champ.court) return MODERE;
  return GENEREUX;
}

// ---------------------------------------------------------------------------------------------
// Desktop rows

export interface CaseFormulaire {
  readonly champ: DefinitionChamp;
  readonly profil: ProfilLargeur;
  readonly poids: number;
  /** Share of the row, in whole percent. */
  readonly pourcentage: number;
}

type Case = { champ: DefinitionChamp; profil: ProfilLargeur; poids: number };

const POIDS_LIGNE = 100;
const CHAMPS_PAR_LIGNE = 4;
const POIDS_ISOLE_MAX = 30;
const POIDS_FUSION_MAX = 115;
const POURCENTAGE_MIN = 10;
const PASSES_RETRAIT = 4;

const somme = (ligne: readonly Case[]) => ligne.reduce((t, c) => t + c.poids, 0);

function construireLignes(cases: readonly Case[]): Case[][] {
  const lignes: Case[][] = [];
  let courante: Case[] = [];
  const fermer = () => {
    if (courante.length > 0) lignes.push(courante);
    courante = [];
  };
  for (const c of cases) {
    if (c.poids === POIDS_LIGNE) {
      fermer();
      lignes.push([c]);
      continue;
    }
    if (
      courante.length > 0 &&
      (somme(courante) + c.poids > POIDS_LIGNE || courante.length >= CHAMPS_PAR_LIGNE)
    )
      fermer();
    courante.push(c);
  }
  fermer();
  return lignes;
}

/** A row left with one small field joins the row before, or borrows that row's last field. */
function fusionner(lignes: Case[][]): Case[][] {
  const resultat = lignes.map((l) => [...l]);
  let i = 1;
  while (i < resultat.length) {
    const ligne = resultat[i];
    const precedente = resultat[i - 1];
    if (ligne.length === 1 && ligne[0].poids <= POIDS_ISOLE_MAX && precedente[0].poids !== POIDS_LIGNE) {
      if (precedente.length < CHAMPS_PAR_LIGNE && somme(precedente) + ligne[0].poids <= POIDS_FUSION_MAX) {
        precedente.push(ligne[0]);
        resultat.splice(i, 1);
        continue;
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop()!);
    }
    i += 1;
  }
  return resultat;
}

/** Whole percentages of a row's weights, adding up to 100 wherever the floor of 10 allows. */
export function pourcentagesLigne(poids: readonly number[]): number[] {
  if (poids.length === 1) return [100];
  const total = poids.reduce((t, p) => t + p, 0);
  if (total === 100) return [...poids];
  const exacts = poids.map((p) => (p * 100) / total);
  const parts = exacts.map((x) => Math.max(POURCENTAGE_MIN, Math.floor(x)));
  let ecart = 100 - parts.reduce((t, p) => t + p, 0);
  const positions = poids.map((_, i) => i);
  if (ecart > 0) {
    const ordre = [...positions].sort(
      (a, b) =>
        exacts[b] - Math.floor(exacts[b]) - (exacts[a] - Math.floor(exacts[a])) ||
        poids[b] - poids[a] ||
        a - b,
    );
    for (let k = 0; ecart > 0; k = (k + 1) % ordre.length, ecart -= 1) parts[ordre[k]] += 1;
  } else if (ecart < 0) {
    for (let passe = 0; passe < PASSES_RETRAIT && ecart < 0; passe += 1) {
      const ordre = [...positions].sort((a, b) => parts[b] - parts[a] || a - b);
      for (const i of ordre) {
        if (ecart === 0) break;
        if (parts[i] > POURCENTAGE_MIN) {
          parts[i] -= 1;
          ecart += 1;
        }
      }
    }
  }
  return parts;
}

/** The desktop form rows (from 768 px wide) of a module, each field with its percentage of the row. */
export function lignesFormulaire(def: DefinitionModule): CaseFormulaire[][] {
  const cases = def.champs.map((champ) => ({ champ, ...largeurChamp(champ) }));
  return fusionner(construireLignes(cases)).map((ligne) => {
    const parts = pourcentagesLigne(ligne.map((c) => c.poids));
    return ligne.map((c, i) => ({ champ: c.champ, profil: c.profil, poids: c.poids, pourcentage: parts[i] }));
  });
}

// ---------------------------------------------------------------------------------------------
// Phone rows

/**
 * Phone rows (up to 639 px): consecutive fields that may take half a row are paired; every other
 * field, and a half-width field left without a partner, takes a full row.
 */
export function lignesTelephone(def: DefinitionModule, devise?: string): DefinitionChamp[][] {
  const lignes: DefinitionChamp[][] = [];
  let enAttente: DefinitionChamp | null = null;
  for (const champ of def.champs) {
    if (presentationChamp(champ, devise).compatibleDemiColonne) {
      if (enAttente) {
        lignes.push([enAttente, champ]);
        enAttente = null;
      } else enAttente = champ;
      continue;
    }
    if (enAttente) lignes.push([enAttente]);
    enAttente = null;
    lignes.push([champ]);
  }
  if (enAttente) lignes.push([enAttente]);
  return lignes;
}
