// A new close of a day from the operations as they are and the amounts counted: checks the day and
// the counts, and keeps every counted operation as it is at that moment.
import { validerDate } from '../dates';
import type { Enregistrement } from '../definition';
import { attenduParMode } from './attendu';
import { type ClotureCaisse, operationComptee } from './cloture';
import { calculerEcarts, type MontantCompte } from './ecart';
import { operationsDuJour } from './operationsDuJour';

export interface DemandeCloture {
  readonly id: string;
  /** JJ/MM/AAAA as typed. */
  readonly jour: string;
  /** ISO timestamp of the save. */
  readonly maintenant: string;
  readonly utilisateur: string;
  /** Every operation of the cash book (only the day's are counted). */
  readonly operations: readonly Enregistrement[];
  readonly comptes: Readonly<Record<string, MontantCompte | undefined>>;
}

export type ResultatCloture =
  { readonly ok: true; readonly cloture: ClotureCaisse } | { readonly ok: false; readonly message: string };

export function preparerCloture(d: DemandeCloture): ResultatCloture {
  const jour = d.jour.trim();
  const date = validerDate(jour);
  if (!date.valide) return { ok: false, message: date.message };
  const retenues = operationsDuJour(d.operations, jour);
  const ecarts = calculerEcarts(attenduParMode(retenues), d.comptes);
  if (!ecarts.ok) return ecarts;
  return {
    ok: true,
    cloture: {
      id: d.id,
      jour,
      cree_le: d.maintenant,
      utilisateur: d.utilisateur,
      operations: retenues.map(operationComptee),
      lignes: ecarts.lignes,
      totaux: ecarts.totaux,
    },
  };
}
