// The input draft of a new record: kept in the key-value storage on every change, so that a
// restart or an abandoned form gives the typed values back; removed only by a successful
// creation. Training mode keeps its own draft. Storage failures are ignored.
import type { Valeurs } from '../definition';

/** The part of the key-value storage the draft uses. */
export type StockageBrouillon = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

export function cleBrouillon(moduleId: string, formation: boolean): string {
  return `tekvor-draft-${moduleId}-${formation ? 'form' : 'op'}`;
}

/** The stored draft, or null when there is none or it cannot be read. */
export function lireBrouillon(stockage: StockageBrouillon | undefined, cle: string): Valeurs | null {
  try {
    const texte = stockage?.getItem(cle);
    if (!texte) return null;
    const valeur: unknown = JSON.parse(texte);
    return valeur && typeof valeur === 'object' && !Array.isArray(valeur) ? (valeur as Valeurs) : null;
  } catch {
    return null;
  }
}

export function ecrireBrouillon(
  stockage: StockageBrouillon | undefined,
  cle: string,
  valeurs: Valeurs,
): void {
  try {
    stockage?.setItem(cle, JSON.stringify(valeurs));
  } catch {
    // A full or refused storage only loses the draft, never the form.
  }
}

export function supprimerBrouillon(stockage: StockageBrouillon | undefined, cle: string): void {
  try {
    stockage?.removeItem(cle);
  } catch {
    // Same as above: the draft is a convenience.
  }
}

/** The browser's local storage when it can be reached. */
export function stockageLocal(): StockageBrouillon | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined;
  }
}
