// The input draft of a new record: kept in the key-value storage on every change, so that a
// restart or an abandoned form gives the typed values back; removed only by a successful
// creation. Training mode keeps its own draft. Storage failures are ignored: the draft is a
// convenience, never a reason to lose the form.
import type { Enregistrement } from '../../domain/definition';
import { ecrireCle, lireCle, supprimerCle, type Stockage } from '../../store/stockage';

export function cleBrouillon(moduleId: string, formation: boolean): string {
  return `tekvor-draft-${moduleId}-${formation ? 'form' : 'op'}`;
}

/** The stored draft, or null when there is none or it cannot be read. */
export function lireBrouillon(stockage: Stockage | undefined, cle: string): Enregistrement | null {
  const texte = lireCle(stockage, cle);
  if (!texte) return null;
  try {
    const valeur: unknown = JSON.parse(texte);
    return valeur && typeof valeur === 'object' && !Array.isArray(valeur) ? (valeur as Enregistrement) : null;
  } catch {
    return null;
  }
}

export function ecrireBrouillon(stockage: Stockage | undefined, cle: string, valeurs: Enregistrement): void {
  ecrireCle(stockage, cle, JSON.stringify(valeurs));
}

export function supprimerBrouillon(stockage: Stockage | undefined, cle: string): void {
  supprimerCle(stockage, cle);
}
