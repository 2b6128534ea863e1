// The home screen's record counts on the owner's device: set at start-up, counted again on
// arrival at home and, while home is on show, after every change the records feed reports.
import { useCallback, useState } from 'react';
import { MODULES } from '../domain/definitions';
import type { AccesDonnees } from '../donnees/acces';
import { useChangements } from '../donnees/ContexteDonnees';
import type { BaseTekvor } from '../store/db';
import { compterEnregistrements, compteursVides, type Compteurs } from '../store/lecture';

const TABLES = MODULES.map((m) => m.table);

export function useCompteurs(db: BaseTekvor) {
  const [compteurs, setCompteurs] = useState<Compteurs>(compteursVides);
  const rafraichir = useCallback(async () => {
    try {
      setCompteurs(await compterEnregistrements(db));
    } catch {
      // the counts keep their last values; the module screens report store failures
    }
  }, [db]);
  return { compteurs, fixer: setCompteurs, rafraichir };
}

/**
 * Counting reads every table: only the home screen shows the counts, and arriving there counts
 * again anyway, so the feed is heard only while it is on show.
 */
export function useCompteursSuivis(acces: AccesDonnees, rafraichir: () => Promise<void>, actif: boolean) {
  useChangements(acces, TABLES, () => void rafraichir(), undefined, actif);
}
