// What the till should hold at the end of a day, by payment mode: the day's entries less its exits.
import { lireNombre, type Enregistrement } from '../definition';
import { MODES_PAIEMENT } from '../definitions';

/** The mode shown for an operation typed without one. */
export const MODE_NON_PRECISE = 'Non précisé';

/** The drawer itself: always on the close, even on a day without cash moved. */
export const MODE_ESPECES = 'Espèces';

export interface AttenduMode {
  readonly mode: string;
  readonly entrees: number;
  readonly sorties: number;
  /** entrées − sorties. */
  readonly attendu: number;
}

export function modeDe(operation: Enregistrement): string {
  const mode = String(operation.mode_paiement ?? '').trim();
  return mode === '' ? MODE_NON_PRECISE : mode;
}

/**
 * One line per mode met in the operations, plus "Espèces" always: the modes of the list first in
 * their usual order, then any other mode in the order met, "Non précisé" last.
 */
export function attenduParMode(operations: readonly Enregistrement[]): AttenduMode[] {
  const sommes = new Map<string, { entrees: number; sorties: number }>([
    [MODE_ESPECES, { entrees: 0, sorties: 0 }],
  ]);
  for (const o of operations) {
    const mode = modeDe(o);
    const s = sommes.get(mode) ?? { entrees: 0, sorties: 0 };
    s.entrees += lireNombre(o.montant_entree);
    s.sorties += lireNombre(o.montant_sortie);
    sommes.set(mode, s);
  }
  const rang = (mode: string) => {
    const i = (MODES_PAIEMENT as readonly string[]).indexOf(mode);
    if (i >= 0) return i;
    return mode === MODE_NON_PRECISE ? Number.MAX_SAFE_INTEGER : MODES_PAIEMENT.length;
  };
  return [...sommes.entries()]
    .map(([mode, s]) => ({ mode, ...s, attendu: s.entrees - s.sorties }))
    .sort((a, b) => rang(a.mode) - rang(b.mode));
}
