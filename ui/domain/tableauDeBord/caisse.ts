// Today's cash: the day's operations, receipts and expenses by payment mode.
import { lireNombre, type Enregistrement } from '../definition';
import { modeDe } from './filtres';

export interface LigneCaisse {
  readonly mode: string;
  readonly nombre: number;
  readonly entrees: number;
  readonly sorties: number;
}

export interface CaisseDuJour {
  readonly date: string;
  /** One line per mode used that day, in the order of `ordreModes`, then others by name. */
  readonly lignes: readonly LigneCaisse[];
  readonly nombre: number;
  readonly entrees: number;
  readonly sorties: number;
}

/** The operations dated `date` (JJ/MM/AAAA), summed by mode. */
export function calculerCaisseDuJour(
  operations: Iterable<Enregistrement>,
  date: string,
  ordreModes: readonly string[] = [],
): CaisseDuJour {
  const parMode = new Map<string, { nombre: number; entrees: number; sorties: number }>();
  for (const o of operations) {
    if (o.date_operation !== date) continue;
    const mode = modeDe(o);
    const l = parMode.get(mode) ?? { nombre: 0, entrees: 0, sorties: 0 };
    l.nombre += 1;
    l.entrees += lireNombre(o.montant_entree);
    l.sorties += lireNombre(o.montant_sortie);
    parMode.set(mode, l);
  }
  const rang = (m: string) => {
    const i = ordreModes.indexOf(m);
    return i < 0 ? ordreModes.length : i;
  };
  const lignes = [...parMode.entries()]
    .map(([mode, l]) => ({ mode, ...l }))
    .sort((a, b) => rang(a.mode) - rang(b.mode) || a.mode.localeCompare(b.mode, 'fr'));
  return {
    date,
    lignes,
    nombre: lignes.reduce((s, l) => s + l.nombre, 0),
    entrees: lignes.reduce((s, l) => s + l.entrees, 0),
    sorties: lignes.reduce((s, l) => s + l.sorties, 0),
  };
}
