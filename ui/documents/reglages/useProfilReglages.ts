// The profile the settings screen edits: a draft in memory, saved whole (with its journal entry)
// by the identity button and at once by the visual settings. A saved profile goes back to the
// application root so that every screen shows it.
import { useState } from 'react';
import { messageErreur } from '../../domain/erreurs';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { BaseTekvor } from '../../store/db';
import { enregistrerProfil } from '../../store/profil';

export const MESSAGE_PROFIL_ENREGISTRE = 'Identité et préférences documentaires enregistrées.';

export interface OptionsProfilReglages {
  db: BaseTekvor;
  utilisateur: string;
  profil: ProfilStructure;
  surProfilEnregistre: (p: ProfilStructure) => void;
  /**
   * Runs one pull cycle of the team server when it is running on this device, so that
   * collaborators receive the new profile at once. Absent while the device has no team server.
   */
  lancerCycleWifi?: () => Promise<void>;
  signaler: (message: string) => void;
}

export function useProfilReglages(o: OptionsProfilReglages) {
  const [brouillon, setBrouillon] = useState<ProfilStructure>(o.profil);
  // A profile that changes from outside (a restored backup) replaces the draft, so that a later
  // save cannot write the old identity back over it.
  const [recu, setRecu] = useState(o.profil);
  if (o.profil !== recu) {
    setRecu(o.profil);
    setBrouillon(o.profil);
  }

  async function enregistrer(p: ProfilStructure, message = MESSAGE_PROFIL_ENREGISTRE): Promise<void> {
    setBrouillon(p);
    try {
      const enregistre = await enregistrerProfil(o.db, p, o.utilisateur);
      o.surProfilEnregistre(enregistre);
      o.signaler(message);
    } catch (e) {
      o.signaler(`Enregistrement impossible : ${messageErreur(e)}`);
      return;
    }
    try {
      await o.lancerCycleWifi?.();
    } catch {
      // the next regular cycle carries the profile
    }
  }

  return { brouillon, modifier: setBrouillon, enregistrer };
}
