// The displayed list of the module screen: status filter, search, stable sort, and the facts the
// list cells need (status colours, the name of a record).
import {
  champStatut,
  lireNombre,
  type DefinitionChamp,
  type DefinitionModule,
  type Enregistrement,
} from '../../domain/definition';
import { estMontantListe } from '../../domain/faitsChamps';
import { correspondRecherche, normaliserRecherche, texteRecherche } from './recherche';

export type SensTri = 'asc' | 'desc';

/** Value of the status filter that keeps every record. */
export const FILTRE_TOUS = 'TOUS';

export interface CriteresListe {
  readonly recherche: string;
  readonly filtreStatut: string;
  readonly triColonne: string | null;
  readonly triSens: SensTri;
}

// ---------------------------------------------------------------------------------------------
// Field facts

export function trouverChamp(def: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return def.champs.find((c) => c.cle === cle);
}

export type CouleurStatut = 'vert' | 'orange' | 'rouge' | 'gris' | 'defaut';

const COULEURS: readonly (readonly [CouleurStatut, readonly string[]])[] = [
  ['vert', ['pay', 'valid', 'term', 'actif', 'service', 'confirm']],
  ['orange', ['attent', 'cours', 'bas', 'planif', 'garage', 'suivi']],
  ['rouge', ['annul', 'rejet', 'retard', 'suspend']],
  ['gris', ['archiv']],
];

export const TEINTES_STATUT: Readonly<Record<CouleurStatut, string>> = {
  vert: '#15803D',
  orange: '#B45309',
  rouge: '#DC2626',
  gris: '#6B7280',
  defaut: '#2563EB',
};

/** Colour of a status badge, from fragments of the lower-cased value; the first matching colour wins. */
export function couleurStatut(valeur: unknown): CouleurStatut {
  const texte = String(valeur ?? '').toLowerCase();
  for (const [couleur, fragments] of COULEURS) if (fragments.some((f) => texte.includes(f))) return couleur;
  return 'defaut';
}

function texteNonVide(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

/** The name a record goes by in the phone action sheet and its delete confirmation. */
export function identifiantAffiche(def: DefinitionModule, enregistrement: Enregistrement): string {
  const champNom = def.champs.find((c) => c.identifiantAffiche === true);
  const nom = champNom ? texteNonVide(enregistrement[champNom.cle]) : '';
  if (nom !== '') return nom;
  const code = texteNonVide(enregistrement[def.champs[0]?.cle ?? '']);
  return code !== '' ? code : texteNonVide(enregistrement.id);
}

// ---------------------------------------------------------------------------------------------
// Loading order, filtering and sorting

/** Records most recently modified first (ISO timestamps compare as text). */
/**
 * The list after some records were read again: found ones replace their old copy or join the
 * list, absent ones leave it; the result is in the list's base order.
 */
export function fusionnerEnregistrements(
  actuels: readonly Enregistrement[],
  trouves: readonly Enregistrement[],
  absents: readonly string[],
): Enregistrement[] {
  const parId = new Map(actuels.map((e) => [String(e.id), e]));
  for (const id of absents) parId.delete(id);
  for (const e of trouves) parId.set(String(e.id), e);
  return trierParModification([...parId.values()]);
}

export function trierParModification<T extends Enregistrement>(enregistrements: readonly T[]): T[] {
  return [...enregistrements].sort((a, b) => {
    const ma = String(a.modifie_le ?? '');
    const mb = String(b.modifie_le ?? '');
    return ma < mb ? 1 : ma > mb ? -1 : 0;
  });
}

const COLLATION_FR = new Intl.Collator('fr');

/** A JJ/MM/AAAA date compared as AAAA-MM-JJ; any other text unchanged. */
export function cleTriDate(valeur: unknown): string {
  const texte = texteNonVide(valeur);
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(texte);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : texte;
}

/**
 * Returns the records sorted by one column, stably: records that compare equal keep their order
 * (the loaded order, most recently modified first), in both directions.
 */
export function trierEnregistrements<T extends Enregistrement>(
  def: DefinitionModule,
  enregistrements: readonly T[],
  colonne: string | null,
  sens: SensTri,
): T[] {
  if (!colonne) return [...enregistrements];
  const champ = trouverChamp(def, colonne);
  const signe = sens === 'desc' ? -1 : 1;
  const positions = enregistrements.map((_, i) => i);
  let comparer: (a: number, b: number) => number;
  if (champ && (estMontantListe(champ) || champ.type === 'entier')) {
    const cles = enregistrements.map((e) => lireNombre(e[colonne]));
    comparer = (a, b) => cles[a] - cles[b];
  } else if (champ?.type === 'date') {
    const cles = enregistrements.map((e) => cleTriDate(e[colonne]));
    comparer = (a, b) => (cles[a] < cles[b] ? -1 : cles[a] > cles[b] ? 1 : 0);
  } else {
    const cles = enregistrements.map((e) => texteNonVide(e[colonne]));
    comparer = (a, b) => (cles[a] === cles[b] ? 0 : COLLATION_FR.compare(cles[a], cles[b]));
  }
  positions.sort((a, b) => signe * comparer(a, b) || a - b);
  return positions.map((i) => enregistrements[i]);
}

/** Keeps the records that pass the status filter and contain the search text. */
export function filtrerEnregistrements<T extends Enregistrement>(
  def: DefinitionModule,
  enregistrements: readonly T[],
  recherche: string,
  filtreStatut: string,
): T[] {
  const cleStatut = champStatut(def).cle;
  const texte = normaliserRecherche(recherche);
  const filtrer = filtreStatut !== FILTRE_TOUS;
  if (!filtrer && texte === '') return enregistrements as T[];
  return enregistrements.filter(
    (e) => (!filtrer || texteNonVide(e[cleStatut]) === filtreStatut) && correspondRecherche(e, texte),
  );
}

/**
 * A search over one sorted list: the normalised texts are looked up once per list, and a search
 * that extends the previous one (one more character typed) only scans the previous matches.
 */
export function creerFiltreListe<T extends Enregistrement>(
  def: DefinitionModule,
  enregistrements: readonly T[],
) {
  const cleStatut = champStatut(def).cle;
  // Looked up on the first search only: opening a module or sorting does not pay for it.
  let textes: string[] | null = null;
  let precedent: { recherche: string; filtreStatut: string; positions: number[] } | null = null;
  return (recherche: string, filtreStatut: string): T[] => {
    const texte = normaliserRecherche(recherche);
    const filtrer = filtreStatut !== FILTRE_TOUS;
    if (!filtrer && texte === '') {
      precedent = null;
      return enregistrements as T[];
    }
    const depart =
      precedent && precedent.filtreStatut === filtreStatut && texte.startsWith(precedent.recherche)
        ? precedent.positions
        : null;
    textes ??= enregistrements.map(texteRecherche);
    const normalises = textes;
    const positions: number[] = [];
    const garder = (i: number) => {
      if (
        (!filtrer || texteNonVide(enregistrements[i][cleStatut]) === filtreStatut) &&
        normalises[i].includes(texte)
      )
        positions.push(i);
    };
    if (depart) for (const i of depart) garder(i);
    else for (let i = 0; i < enregistrements.length; i += 1) garder(i);
    precedent = { recherche: texte, filtreStatut, positions };
    return positions.map((i) => enregistrements[i]);
  };
}

/** The displayed list: filtered and searched, then sorted. */
export function listeAffichee<T extends Enregistrement>(
  def: DefinitionModule,
  enregistrements: readonly T[],
  c: CriteresListe,
): T[] {
  return filtrerEnregistrements(
    def,
    trierEnregistrements(def, enregistrements, c.triColonne, c.triSens),
    c.recherche,
    c.filtreStatut,
  );
}

/** A header click: the sort column flips its direction; another column sorts ascending. */
export function basculerTri(
  tri: { triColonne: string | null; triSens: SensTri },
  colonne: string,
): { triColonne: string; triSens: SensTri } {
  if (tri.triColonne === colonne)
    return { triColonne: colonne, triSens: tri.triSens === 'asc' ? 'desc' : 'asc' };
  return { triColonne: colonne, triSens: 'asc' };
}

/**
 * The direction mark a desktop header adds after its label: " [A-Z]" or " [Z-A]" on the sort
 * column, nothing on the others. Kept apart from the label so a narrow header can shorten the
 * label and still show the mark.
 */
export function marqueTri(
  champ: DefinitionChamp,
  tri: { triColonne: string | null; triSens: SensTri },
): string {
  if (tri.triColonne !== champ.cle) return '';
  return tri.triSens === 'asc' ? ' [A-Z]' : ' [Z-A]';
}

/** The first six list columns that are fields of the module. */
export function colonnesBureau(def: DefinitionModule): DefinitionChamp[] {
  return def.colonnes
    .slice(0, 6)
    .map((cle) => trouverChamp(def, cle))
    .filter((c): c is DefinitionChamp => c !== undefined);
}
