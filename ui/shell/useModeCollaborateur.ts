// What the root needs on a collaborator device: the session with the team server, the account,
// profile and counts taken from it, the records access over the team server (whose change feed
// is the session's refreshes), and the automatic close after 5 minutes idle.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { CompteConnecte } from '../domain/compte';
import { MODULES } from '../domain/definitions';
import { SEUIL_COLLABORATEUR_MS, SurveillanceInactivite, RAISON_ARRIERE_PLAN } from '../identity/inactivite';
import { useVerrouAuto } from '../identity/useVerrouAuto';
import { creerDiffusion } from '../donnees/diffusion';
import { uuidAleatoire } from '../store/horloge';
import type { Compteurs } from '../store/lecture';
import type { Stockage } from '../store/stockage';
import { accesWifi } from '../team/collaborateur/accesWifi';
import { tablesChangees } from '../team/collaborateur/changementsCopie';
import type { ConflitWifi, EtatCollaborateur } from '../team/collaborateur/sessionCollaborateur';
import { useSessionCollaborateur } from '../team/collaborateur/useSessionCollaborateur';
import { resolutionWifi } from '../team/collaborateur/resolution';
import { ajouterConflits } from '../store/conflits';

export const MESSAGE_INACTIVITE_WIFI = "Session Wi-Fi expirée après 5 minutes d'inactivité.";
export const MESSAGE_ARRIERE_PLAN_WIFI = "Session Wi-Fi fermée après 5 minutes d'inactivité.";

export function useModeCollaborateur(o: {
  actif: boolean;
  session: Stockage | undefined;
  local: Stockage | undefined;
  maintenant: () => number;
}) {
  const [message, setMessage] = useState('');
  const { session, reseau, etat, connecte, messageFin, setMessageFin } = useSessionCollaborateur({
    session: o.session,
    local: o.local,
    // Version conflicts wait in the one pending list the conflict dialog shows.
    surConflit: (c: ConflitWifi) => ajouterConflits([c]),
  });
  const resolution = useMemo(
    () => resolutionWifi(session, o.local, uuidAleatoire, () => new Date()),
    [session, o.local],
  );

  // A token kept in the tab resumes the session at once.
  useEffect(() => {
    if (!o.actif) return;
    void session.reprendre().then((r) => {
      if (!r.ok && r.message) setMessageFin(r.message);
    });
  }, [o.actif, session, setMessageFin]);

  const [surveillance] = useState(() => new SurveillanceInactivite(SEUIL_COLLABORATEUR_MS, o.maintenant()));
  const fermer = useCallback(
    (raison: string) =>
      void session.deconnecter(
        raison === RAISON_ARRIERE_PLAN ? MESSAGE_ARRIERE_PLAN_WIFI : MESSAGE_INACTIVITE_WIFI,
      ),
    [session],
  );
  useVerrouAuto(surveillance, o.actif && connecte, o.maintenant, fermer);

  const compte: CompteConnecte | null = useMemo(() => {
    const c = etat?.compte;
    if (!connecte || !c) return null;
    const texte = (v: unknown) => (typeof v === 'string' ? v : '');
    return {
      id: texte(c.id),
      identifiant: texte(c.identifiant),
      nom_complet: texte(c.nom_complet),
      role: texte(c.role),
    };
  }, [connecte, etat?.compte]);

  const compteurs: Compteurs = useMemo(
    () =>
      Object.fromEntries(
        MODULES.map((m) => [
          m.id,
          (etat?.tables[m.table] ?? []).filter((r) => r.est_formation !== true).length,
        ]),
      ),
    [etat?.tables],
  );

  // Each copy taken from the team server may hold others' changes: the feed names the tables a
  // refresh replaced.
  const [diffusion] = useState(creerDiffusion);
  const tablesVues = useRef<EtatCollaborateur['tables'] | undefined>(undefined);
  useEffect(() => {
    if (!etat?.tables) return;
    const changees = tablesChangees(tablesVues.current, etat.tables);
    tablesVues.current = etat.tables;
    if (changees.size > 0) diffusion.emettre(changees);
  }, [etat?.tables, diffusion]);

  const acces = useMemo(
    () => accesWifi(session, { nouvelUuid: uuidAleatoire, maintenant: () => new Date() }, diffusion),
    [session, diffusion],
  );

  return {
    session,
    reseau,
    etat,
    connecte,
    compte,
    compteurs,
    acces,
    resolution,
    message,
    setMessage,
    messageFin,
    setMessageFin,
    activite: () => surveillance.activite(o.maintenant()),
  };
}
