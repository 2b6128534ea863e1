// Key figures above the list and the counter under the heading. The figures follow the search
// and the filter, and leave the demo records out as soon as one real record is displayed.
import type { DefinitionModule, Indicateur, Enregistrement } from '../../domain/definition';
import { formaterMontant } from '../../domain/monnaie';

const estExemple = (e: Enregistrement) => e.est_exemple === true;

/** The records the indicators are computed on: the displayed real records, or the examples when only examples are displayed. */
export function entreeIndicateurs<T extends Enregistrement>(affiches: readonly T[]): readonly T[] {
  const reels = affiches.filter((e) => !estExemple(e));
  return reels.length === 0 ? affiches : reels;
}

/** The shown value of one indicator: money in the currency, or the number with its unit. */
export function texteIndicateur(
  indicateur: Indicateur,
  enregistrements: readonly Enregistrement[],
  devise: string,
): string {
  const valeur = indicateur.formule(enregistrements);
  if (indicateur.estMontant) return formaterMontant(valeur, devise);
  return indicateur.unite ? `${valeur} ${indicateur.unite}` : String(valeur);
}

export function valeursIndicateurs(
  def: DefinitionModule,
  affiches: readonly Enregistrement[],
  devise: string,
) {
  const entree = entreeIndicateurs(affiches);
  return def.indicateurs.map((indicateur) => ({
    libelle: indicateur.libelle,
    valeur: texteIndicateur(indicateur, entree, devise),
  }));
}

/** "<n> élément(s)", " (exemples)" when only examples are displayed, " · Lecture seule" for a role that may not write. */
export function texteCompteur(affiches: readonly Enregistrement[], peutEcrire: boolean): string {
  const n = affiches.length;
  let texte = `${n} ${n > 1 ? 'éléments' : 'élément'}`;
  if (n > 0 && affiches.every(estExemple)) texte += ' (exemples)';
  if (!peutEcrire) texte += ' · Lecture seule';
  return texte;
}
