// Merging two records of the same client: one stays, the other's tickets move to it (link and
// name), and the other is deleted — as one group of changes, applied whole or not at all.
import type { Enregistrement } from '../definition';
import type { ChangementGroupe } from '../groupe';
import { ticketDuClient } from './historiqueClient';

export const TABLE_CLIENTS = 'clients_parcs';
export const TABLE_TICKETS = 'interventions_it';

const version = (e: Enregistrement) => {
  const v = Number(e.version_enregistrement);
  return Number.isInteger(v) && v >= 1 ? v : undefined;
};

/** A stored record as values to save again: its envelope is the save's to set. */
function valeursDe(e: Enregistrement): Record<string, unknown> {
  const valeurs: Record<string, unknown> = { ...e };
  delete valeurs.op_uuid;
  delete valeurs.version_enregistrement;
  delete valeurs.modifie_le;
  return valeurs;
}

/**
 * The changes of a merge. `tickets` are the tickets read for the client that goes (by link and by
 * name); each edit carries the version it was read at, so that a ticket changed meanwhile refuses
 * the whole merge instead of being overwritten.
 */
export function changementsFusion(
  garde: Enregistrement,
  retire: Enregistrement,
  tickets: readonly Enregistrement[],
): ChangementGroupe[] {
  const changements: ChangementGroupe[] = [
    { type: 'upsert', table: TABLE_CLIENTS, record: valeursDe(garde), versionBase: version(garde) },
  ];
  const vus = new Set<string>();
  for (const t of tickets) {
    const id = String(t.id);
    if (vus.has(id) || !ticketDuClient(t, retire)) continue;
    vus.add(id);
    changements.push({
      type: 'upsert',
      table: TABLE_TICKETS,
      record: { ...valeursDe(t), client_id: garde.id, nom_client: garde.nom_complet },
      versionBase: version(t),
    });
  }
  changements.push({ type: 'delete', table: TABLE_CLIENTS, id: String(retire.id) });
  return changements;
}
