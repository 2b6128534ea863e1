// Whether a client being saved may already be on file: another client with the same phone number
// (its national digits) or the same name (accents, case and spaces ignored).
import type { Enregistrement } from '../definition';
import { nomCompact, telephoneNational } from './texteClient';

/** The other clients that look like the same person, in the order given. */
export function doublonsClient(
  candidat: Readonly<Record<string, unknown>>,
  clients: readonly Enregistrement[],
  indicatif: string,
): Enregistrement[] {
  const nom = nomCompact(candidat.nom_complet);
  const telephone = telephoneNational(candidat.telephone, indicatif);
  const id = candidat.id === undefined || candidat.id === null ? '' : String(candidat.id);
  return clients.filter((c) => {
    if (id !== '' && String(c.id) === id) return false;
    if (nom !== '' && nomCompact(c.nom_complet) === nom) return true;
    return telephone !== '' && telephoneNational(c.telephone, indicatif) === telephone;
  });
}
