// The phone list: three columns chosen from the list columns, short header labels and the total
// row of the money columns.
import { type DefinitionChamp, type DefinitionModule, type Enregistrement } from '../../domain/definition';
import { estChampNom, estMontantTelephone } from '../../domain/faitsChamps';
import { formaterMontant } from '../../domain/monnaie';
import { trouverChamp } from './liste';

const PLACES = 3;

/**
 * The three phone columns: the reference column, then the other columns in order, making room
 * for the first money column and ending with the status column when the list has one.
 */
export function colonnesTelephone(def: DefinitionModule): DefinitionChamp[] {
  const champs = def.colonnes
    .map((cle) => trouverChamp(def, cle))
    .filter((c): c is DefinitionChamp => c !== undefined);
  if (champs.length === 0) return [];
  const [premier, ...autres] = champs;
  const statut = autres.find((c) => c.type === 'statut');
  const montant = autres.find((c) => c !== statut && estMontantTelephone(c));
  const places = statut ? PLACES - 1 : PLACES;
  const retenues = [premier];
  for (const c of autres) {
    if (retenues.length >= places) break;
    if (c !== statut && c !== montant) retenues.push(c);
  }
  if (montant) {
    if (retenues.length < places) retenues.push(montant);
    else if (retenues.length >= 2) retenues[retenues.length - 1] = montant;
  }
  if (statut) retenues.push(statut);
  return retenues;
}

/**
 * The second line of a phone row: the first list column that names whom or what the record is
 * about (the ticket's client, the cash operation's label) when the three columns leave it out, so
 * that a row says whose it is. Null when the columns already show it.
 */
export function champSousTitreTelephone(
  def: DefinitionModule,
  colonnes: readonly DefinitionChamp[],
): DefinitionChamp | null {
  for (const cle of def.colonnes) {
    const champ = trouverChamp(def, cle);
    if (!champ || colonnes.includes(champ)) continue;
    if ((champ.type === 'texte' || champ.type === 'textarea') && estChampNom(champ)) return champ;
  }
  return null;
}

const PREFIXES_COURTS: readonly (readonly [string, string])[] = [
  ['catégorie', 'Cat.'],
  ['statut', 'Statut'],
  ['date', 'Date'],
  ['solde', 'Solde'],
  ['montant', 'Montant'],
  ['prix', 'Prix'],
];

/** Header of a phone column: a fixed abbreviation for common labels, else the label cut to fit. */
export function libelleCourtTelephone(libelle: string): string {
  const texte = libelle.replace(/\s*\([^)]*\)/g, '').trim();
  const minuscule = texte.toLowerCase();
  if (minuscule.startsWith('numéro') || minuscule.includes('n°')) return 'Réf.';
  const prefixe = PREFIXES_COURTS.find(([debut]) => minuscule.startsWith(debut));
  if (prefixe) return prefixe[1];
  if (texte.length <= 13) return texte;
  const premierMot = texte.split(/\s+/)[0];
  if (premierMot.length >= 4 && premierMot.length <= 13) return premierMot;
  return texte.slice(0, 12);
}

function nombreFini(valeur: unknown): number | null {
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? valeur : null;
  if (typeof valeur === 'string' && valeur.trim() !== '') {
    const n = Number(valeur.trim());
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/**
 * The cells of the phone total row ("Total (<n>)", then each money column's sum as money, other
 * cells empty), or null when no column is a money column or nothing is displayed.
 */
export function ligneTotalTelephone(
  colonnes: readonly DefinitionChamp[],
  enregistrements: readonly Enregistrement[],
  devise: string,
): string[] | null {
  if (enregistrements.length === 0 || !colonnes.some(estMontantTelephone)) return null;
  return colonnes.map((champ, i) => {
    if (i === 0) return `Total (${enregistrements.length})`;
    if (!estMontantTelephone(champ)) return '';
    let somme = 0;
    for (const e of enregistrements) somme += nombreFini(e[champ.cle]) ?? 0;
    return formaterMontant(Math.round(somme * 100) / 100, devise);
  });
}
