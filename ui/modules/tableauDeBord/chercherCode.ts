// The record a code typed or scanned on the home screen names, read by its code rather than from
// the records the figures hold (a ticket handed back and paid is not among them). A scanner types
// the code as printed, which the code's index finds at once; a code typed in another case or with
// stray spaces is looked for over the whole table with the same rule.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { champCode, normaliserCode, trouverParCode } from '../../domain/tableauDeBord/code';
import type { AccesDonnees } from '../../donnees/acces';

export async function chercherParCode(
  acces: AccesDonnees,
  def: DefinitionModule,
  saisie: string,
): Promise<Enregistrement | null> {
  const cle = champCode(def);
  const code = normaliserCode(saisie);
  if (cle === null || code === '') return null;
  const exacts = await acces.lireLies(def.table, cle, code);
  if (exacts.length === 1) return exacts[0];
  return trouverParCode(def, await acces.lire(def.table), saisie);
}
