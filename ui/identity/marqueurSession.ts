// The session marker: the id of the signed-in account, in the tab's session storage, so a reload
// keeps the user signed in and a restart of the application asks for the PIN again.
import { ecrireCle, lireCle, supprimerCle, type Stockage } from '../store/stockage';

export const CLE_SESSION = 'tekvor-session-uid';

export function lireMarqueurSession(stockage: Stockage | undefined): string | null {
  return lireCle(stockage, CLE_SESSION);
}

export function ecrireMarqueurSession(stockage: Stockage | undefined, compteId: string): void {
  ecrireCle(stockage, CLE_SESSION, compteId);
}

export function effacerMarqueurSession(stockage: Stockage | undefined): void {
  supprimerCle(stockage, CLE_SESSION);
}
