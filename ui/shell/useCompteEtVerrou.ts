// The owner's device's accounts, the signed-in account, the lock and the company profile: set at
// start-up, then changed by the set-up assistant, the unlock screen, the lock (on demand or after
// 15 minutes idle) and the settings.
import { useCallback, useState } from 'react';
import { versCompteConnecte, type Compte, type CompteConnecte } from '../domain/compte';
import { PROFIL_PAR_DEFAUT, superposerProfil, type ProfilStructure } from '../domain/profilStructure';
import { deverrouiller as verifierDeverrouillage } from '../identity/deverrouillage';
import { SEUIL_PRINCIPAL_MS, SurveillanceInactivite } from '../identity/inactivite';
import { creerProprietaire } from '../identity/proprietaire';
import { ecrireMarqueurSession, effacerMarqueurSession } from '../identity/marqueurSession';
import { useVerrouAuto } from '../identity/useVerrouAuto';
import { lireComptes } from '../store/comptes';
import type { BaseTekvor } from '../store/db';
import type { EtatDemarrage } from './demarrage';
import type { Services } from './services';

interface Verrou {
  readonly verrouille: boolean;
  readonly raison: string | null;
}

export function useCompteEtVerrou(o: {
  db: BaseTekvor;
  services: Services;
  /** Stable: home after an entry, drawers closed on lock. */
  arriverAccueil: () => void;
  fermerPourVerrou: () => void;
}) {
  const { db, services, arriverAccueil, fermerPourVerrou } = o;
  const { session, maintenant, deriver } = services;
  const [comptes, setComptes] = useState<Compte[]>([]);
  const [compte, setCompte] = useState<CompteConnecte | null>(null);
  const [verrou, setVerrou] = useState<Verrou>({ verrouille: false, raison: null });
  const [profil, setProfil] = useState<ProfilStructure>(() => superposerProfil(PROFIL_PAR_DEFAUT));
  const [surveillance] = useState(() => new SurveillanceInactivite(SEUIL_PRINCIPAL_MS, maintenant()));

  const demarrer = useCallback((d: EtatDemarrage) => {
    setComptes(d.comptes);
    if (d.compte) setCompte(versCompteConnecte(d.compte));
    setVerrou({ verrouille: d.raisonVerrou !== null, raison: d.raisonVerrou });
    setProfil(d.profil);
  }, []);

  const entrer = useCallback(
    (c: Compte) => {
      ecrireMarqueurSession(session, c.id);
      setCompte(versCompteConnecte(c));
      setVerrou({ verrouille: false, raison: null });
      arriverAccueil();
    },
    [session, arriverAccueil],
  );

  const verrouiller = useCallback(
    (raison: string) => {
      effacerMarqueurSession(session);
      setVerrou({ verrouille: true, raison });
      fermerPourVerrou();
      lireComptes(db).then(setComptes, () => undefined);
    },
    [session, db, fermerPourVerrou],
  );

  useVerrouAuto(surveillance, compte !== null && !verrou.verrouille, maintenant, verrouiller);

  const creer = useCallback(
    async (entree: { identifiant: string; pin: string; profil: ProfilStructure }) => {
      const c = await creerProprietaire(db, entree, deriver);
      setComptes([c]);
      setProfil(superposerProfil(entree.profil));
      entrer(c);
    },
    [db, deriver, entrer],
  );

  const deverrouiller = useCallback(
    async (nom: string, pin: string) => {
      const r = await verifierDeverrouillage(await lireComptes(db), nom, pin, deriver);
      if (r.ok) {
        surveillance.activite(maintenant());
        entrer(r.compte);
      }
      return r;
    },
    [db, deriver, surveillance, maintenant, entrer],
  );

  return {
    comptes,
    compte,
    verrou,
    profil,
    changerProfil: setProfil,
    demarrer,
    verrouiller,
    creer,
    deverrouiller,
  };
}
