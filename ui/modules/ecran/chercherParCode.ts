// The record a code typed or scanned names, read by its code rather than from records already in
// memory (a list still loading, or the home screen, which holds only what its figures count). A
// scanner types the code as printed, which the code's index finds at once; a code typed in another
// case or with stray spaces is looked for over the whole table with the same rule.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { champCode, normaliserCode, trouverParCode } from '../../domain/tableauDeBord/code';
import type { AccesDonnees } from '../../donnees/acces';

/** The one record whose code is exactly the saisie as printed (trimmed, in capitals), by index. */
export async function chercherParCodeImprime(
  acces: AccesDonnees,
  def: DefinitionModule,
  saisie: string,
): Promise<Enregistrement | null> {
  const cle = champCode(def);
  const code = normaliserCode(saisie);
  if (cle === null || code === '') return null;
  const exacts = await acces.lireLies(def.table, cle, code);
  return exacts.length === 1 ? exacts[0] : null;
}

export async function chercherParCode(
  acces: AccesDonnees,
  def: DefinitionModule,
  saisie: string,
): Promise<Enregistrement | null> {
  if (champCode(def) === null || normaliserCode(saisie) === '') return null;
  return (
    (await chercherParCodeImprime(acces, def, saisie)) ??
    trouverParCode(def, await acces.lire(def.table), saisie)
  );
}
