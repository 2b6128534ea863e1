// What differs between the owner's device and a collaborator's phone: the team on the owner's
// side (server, pull cycle, invitations), the session on a phone, the one records access every
// screen is given (the team server on a signed-in phone, this device's store otherwise and in
// training mode), and what the shell shows of the signed-in account — null until one is.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { CompteConnecte } from '../domain/compte';
import type { ProfilStructure } from '../domain/profilStructure';
import { permissionsRole } from '../domain/roles';
import { accesLocal } from '../donnees/local';
import { RAISON_MANUELLE } from '../identity/inactivite';
import { hexAleatoire } from '../identity/secrets';
import type { BaseTekvor } from '../store/db';
import type { Compteurs } from '../store/lecture';
import { servicesEquipeNavigateur } from '../team/collaborateurs';
import { useEquipePrincipal } from '../team/principal/useEquipePrincipal';
import type { Services } from './services';
import { useCompteursSuivis } from './useCompteurs';
import { useModeCollaborateur } from './useModeCollaborateur';

/** The signed-in account's side of the shell, whichever device it is on. */
export interface VueAppareil {
  readonly compte: CompteConnecte;
  readonly profil: ProfilStructure;
  readonly compteurs: Compteurs;
  readonly verrouiller: () => void;
  readonly rafraichirCompteurs: () => Promise<void>;
  readonly changerProfil: (p: ProfilStructure) => void;
  /** A change written here: collaborators are told at once, not at the next timed cycle. */
  readonly surDonneesModifiees: () => void;
  /** The notice over every screen, and how to show one. */
  readonly avis: string;
  readonly signaler: (message: string) => void;
}

export function useAppareil(o: {
  services: Services;
  db: BaseTekvor;
  estCollaborateur: boolean;
  /** The owner's device's account, profile and lock. */
  principal: {
    compte: CompteConnecte | null;
    profil: ProfilStructure;
    changerProfil: (p: ProfilStructure) => void;
    verrouiller: (raison: string) => void;
  };
  compteurs: { compteurs: Compteurs; rafraichir: () => Promise<void> };
  formation: boolean;
  /** Home is on show: the counts follow the records feed. */
  accueil: boolean;
}) {
  const { services, db, estCollaborateur, principal, formation } = o;
  const { compte } = principal;
  // The principal's notice over every screen (a collaborator device has its session's).
  const [avis, setAvis] = useState('');

  const servicesEquipe = useMemo(
    () =>
      servicesEquipeNavigateur(
        (secret, sel) => services.deriver(secret, sel),
        () => hexAleatoire(),
      ),
    [services],
  );
  const equipe = useEquipePrincipal({
    db,
    actif: compte !== null && compte.role === 'proprietaire',
    utilisateur: compte?.identifiant ?? 'proprietaire',
    profil: principal.profil,
    services: servicesEquipe,
  });
  const collab = useModeCollaborateur({
    actif: estCollaborateur,
    session: services.session,
    local: services.local,
    maintenant: services.maintenant,
  });
  // The latest cycle trigger, for a callback that must keep its identity.
  const declencherCycleRef = useRef(equipe.declencherCycle);
  declencherCycleRef.current = equipe.declencherCycle;
  const surDonneesModifiees = useCallback(() => void declencherCycleRef.current(), []);

  const enEquipe = estCollaborateur && collab.compte !== null && collab.etat !== null;
  const compteActif = estCollaborateur ? collab.compte : compte;
  const permissions = permissionsRole(compteActif?.role);
  const utilisateur = compteActif?.identifiant ?? '';
  const acces = useMemo(
    () => (enEquipe && !formation ? collab.acces : accesLocal(db, { utilisateur, formation })),
    [enEquipe, formation, collab.acces, db, utilisateur],
  );
  // The owner's counts follow the feed; a phone's come from its copy.
  useCompteursSuivis(acces, o.compteurs.rafraichir, !enEquipe && o.accueil);

  let vue: VueAppareil | null = null;
  if (enEquipe && collab.compte && collab.etat)
    vue = {
      compte: collab.compte,
      profil: collab.etat.structure,
      compteurs: collab.compteurs,
      verrouiller: () => void collab.session.deconnecter(),
      rafraichirCompteurs: () => collab.session.rafraichir(),
      changerProfil: () => undefined,
      // The data live on the principal; the next refresh shows the change.
      surDonneesModifiees: () => undefined,
      avis: collab.message,
      signaler: collab.setMessage,
    };
  else if (compte)
    vue = {
      compte,
      profil: principal.profil,
      compteurs: o.compteurs.compteurs,
      verrouiller: () => principal.verrouiller(RAISON_MANUELLE),
      rafraichirCompteurs: o.compteurs.rafraichir,
      changerProfil: principal.changerProfil,
      surDonneesModifiees,
      avis,
      signaler: setAvis,
    };

  return { equipe, collab, enEquipe, permissions, acces, vue };
}
