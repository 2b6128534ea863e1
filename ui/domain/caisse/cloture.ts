// A day's close as it is kept: the day, who closed it and when, every operation counted as it was
// (id, version, amounts), and the count by mode. Kept whole, so that later changes to the
// operations never change what was closed.
import { lireNombre, type Enregistrement } from '../definition';
import { modeDe } from './attendu';
import type { LigneCloture, TotauxCloture } from './ecart';

export interface OperationComptee {
  readonly id: string;
  readonly version: number;
  readonly numero_piece: string;
  readonly libelle: string;
  readonly mode: string;
  readonly entree: number;
  readonly sortie: number;
}

export interface ClotureCaisse {
  readonly id: string;
  /** JJ/MM/AAAA. */
  readonly jour: string;
  /** When the close was saved, ISO timestamp. */
  readonly cree_le: string;
  readonly utilisateur: string;
  readonly operations: readonly OperationComptee[];
  readonly lignes: readonly LigneCloture[];
  readonly totaux: TotauxCloture;
}

export function operationComptee(o: Enregistrement): OperationComptee {
  return {
    id: String(o.id ?? ''),
    version: lireNombre(o.version_enregistrement),
    numero_piece: String(o.numero_piece ?? ''),
    libelle: String(o.libelle_operation ?? ''),
    mode: modeDe(o),
    entree: lireNombre(o.montant_entree),
    sortie: lireNombre(o.montant_sortie),
  };
}

/** The newest of several closes of one day: a day closed again keeps both, the last one counts. */
export function clotureRetenue(clotures: readonly ClotureCaisse[]): ClotureCaisse | undefined {
  return clotures.reduce<ClotureCaisse | undefined>(
    (retenue, c) => (retenue === undefined || c.cree_le > retenue.cree_le ? c : retenue),
    undefined,
  );
}
