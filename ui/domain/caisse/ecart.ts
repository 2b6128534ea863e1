// The till count: for each mode, the amount counted against the amount expected, the difference
// (écart: counted − expected, so a shortfall is negative), and the totals. Both are the day's net
// movement (entries − exits), so a day that paid out more than it took in counts below zero. A
// mode left without a count refuses the close: an écart against nothing would be a guess.
import type { AttenduMode } from './attendu';

export interface LigneCloture extends AttenduMode {
  readonly compte: number;
  /** compté − attendu. */
  readonly ecart: number;
}

export interface TotauxCloture {
  readonly entrees: number;
  readonly sorties: number;
  readonly attendu: number;
  readonly compte: number;
  readonly ecart: number;
}

/** A count as typed: a number, or "" while nothing is typed. */
export type MontantCompte = number | '';

export type ResultatEcarts =
  | { readonly ok: true; readonly lignes: LigneCloture[]; readonly totaux: TotauxCloture }
  | { readonly ok: false; readonly message: string };

export const messageCompteManquant = (mode: string) => `Saisissez le montant compté pour « ${mode} ».`;
export const messageCompteNonEntier = (mode: string) =>
  `Le montant compté pour « ${mode} » doit être un nombre entier.`;

export function totaliser(lignes: readonly LigneCloture[]): TotauxCloture {
  const somme = (cle: keyof TotauxCloture) => lignes.reduce((t, l) => t + l[cle], 0);
  return {
    entrees: somme('entrees'),
    sorties: somme('sorties'),
    attendu: somme('attendu'),
    compte: somme('compte'),
    ecart: somme('ecart'),
  };
}

export function calculerEcarts(
  attendus: readonly AttenduMode[],
  comptes: Readonly<Record<string, MontantCompte | undefined>>,
): ResultatEcarts {
  const lignes: LigneCloture[] = [];
  for (const a of attendus) {
    const compte = comptes[a.mode];
    if (compte === undefined || compte === '') return { ok: false, message: messageCompteManquant(a.mode) };
    if (!Number.isInteger(compte)) return { ok: false, message: messageCompteNonEntier(a.mode) };
    lignes.push({ ...a, compte, ecart: compte - a.attendu });
  }
  return { ok: true, lignes, totaux: totaliser(lignes) };
}
