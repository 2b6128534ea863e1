// The check made before a client is saved: another client with the same phone number or name
// holds the save back and shows "Ce client existe peut-être déjà" with the matches.
import { useState } from 'react';
import type { Enregistrement } from '../../../domain/definition';
import { doublonsClient } from '../../../domain/liens/doublonsClients';
import { TABLE_CLIENTS } from '../../../domain/liens/fusionClients';
import type { AccesDonnees } from '../../../donnees/acces';

export function useDoublonsClient(o: {
  readonly table: string;
  readonly acces: AccesDonnees;
  readonly indicatif: string;
}) {
  const [doublons, setDoublons] = useState<Enregistrement[] | null>(null);

  /** True when the save may go on; other modules are never held back. */
  async function verifier(record: Readonly<Record<string, unknown>>): Promise<boolean> {
    if (o.table !== TABLE_CLIENTS) return true;
    const trouves = doublonsClient(record, await o.acces.lire(TABLE_CLIENTS), o.indicatif);
    if (trouves.length === 0) return true;
    setDoublons(trouves);
    return false;
  }

  return { doublons, verifier, fermer: () => setDoublons(null) };
}
