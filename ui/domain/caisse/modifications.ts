// Operations of a closed day changed after its close: what the report marks "modifiée après
// clôture". Versions tell, not clocks: a counted operation whose version moved was edited, one
// gone was deleted, and an operation that now counts for the day without having been counted was
// added or moved onto the day since.
import { lireNombre, type Enregistrement } from '../definition';
import type { ClotureCaisse } from './cloture';
import { operationsDuJour } from './operationsDuJour';

export const MARQUE_MODIFIEE_APRES_CLOTURE = 'modifiée après clôture';

export type NatureModification = 'modifiée' | 'supprimée' | 'ajoutée';

export interface ModificationApresCloture {
  readonly id: string;
  readonly numero_piece: string;
  readonly nature: NatureModification;
}

/**
 * The changes since `cloture`, given the operations as they are now (at least the counted ones
 * by id and every one dated that day): counted operations first in their order, then the others.
 */
export function modificationsApresCloture(
  cloture: ClotureCaisse,
  actuelles: readonly Enregistrement[],
): ModificationApresCloture[] {
  const parId = new Map(actuelles.map((o) => [String(o.id), o]));
  const comptees = new Set(cloture.operations.map((o) => o.id));
  const marques: ModificationApresCloture[] = [];
  for (const o of cloture.operations) {
    const actuelle = parId.get(o.id);
    if (!actuelle) marques.push({ id: o.id, numero_piece: o.numero_piece, nature: 'supprimée' });
    else if (lireNombre(actuelle.version_enregistrement) !== o.version)
      marques.push({ id: o.id, numero_piece: o.numero_piece, nature: 'modifiée' });
  }
  for (const o of operationsDuJour(actuelles, cloture.jour)) {
    const id = String(o.id);
    if (comptees.has(id)) continue;
    const creeApres = String(o.cree_le ?? '') > cloture.cree_le;
    marques.push({
      id,
      numero_piece: String(o.numero_piece ?? ''),
      nature: creeApres ? 'ajoutée' : 'modifiée',
    });
  }
  return marques;
}
