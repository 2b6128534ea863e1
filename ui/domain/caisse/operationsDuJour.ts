// Which cash operations a day's close counts: those dated that day, except cancelled ones (their
// money never moved) and training ones (kept apart from the real till). "Validé", "À pointer" and
// "Justificatif en attente" all count: each says the money moved, only its paperwork differs.
import { STATUT_ANNULE, type Enregistrement } from '../definition';

/** Whether an operation, whatever its date, takes part in a till count. */
export function compteDansCloture(operation: Enregistrement): boolean {
  return operation.est_formation !== true && operation.statut !== STATUT_ANNULE;
}

/** The operations of `jour` (JJ/MM/AAAA) that the close counts, in the order given. */
export function operationsDuJour(operations: readonly Enregistrement[], jour: string): Enregistrement[] {
  return operations.filter((o) => String(o.date_operation ?? '').trim() === jour && compteDansCloture(o));
}
