// Start-up of the owner's device: accounts, session marker, company profile and counts, read
// once before the first real screen is drawn.
import type { Compte } from '../domain/compte';
import { lireComptes } from '../store/comptes';
import { RAISON_DEMARRAGE } from '../identity/inactivite';
import { lireMarqueurSession } from '../identity/marqueurSession';
import type { Stockage } from '../store/stockage';
import type { BaseTekvor } from '../store/db';
import { compterEnregistrements, type Compteurs } from '../store/lecture';
import type { ProfilStructure } from '../domain/profilStructure';
import { chargerProfil } from '../store/profil';

export interface EtatDemarrage {
  comptes: Compte[];
  /** The account the session marker names, when it exists and is active. */
  compte: Compte | null;
  /** Null with no account (set-up) or a valid session (unlocked). */
  raisonVerrou: string | null;
  profil: ProfilStructure;
  compteurs: Compteurs;
}

export async function demarrer(db: BaseTekvor, session: Stockage | undefined): Promise<EtatDemarrage> {
  const comptes = await lireComptes(db);
  const marqueur = lireMarqueurSession(session);
  const compte = comptes.find((c) => c.id === marqueur && c.actif) ?? null;
  const raisonVerrou = comptes.length > 0 && !compte ? RAISON_DEMARRAGE : null;
  const [profil, compteurs] = await Promise.all([chargerProfil(db), compterEnregistrements(db)]);
  return { comptes, compte, raisonVerrou, profil, compteurs };
}
