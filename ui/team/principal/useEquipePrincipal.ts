// The team on the principal, held by the application root so that it outlives the team screen:
// the server status (read once at start), the pull cycle every 2 seconds while the server runs, at
// once after a local change and as soon as the server has a collaborator's news, the invitation list, and the owner's team actions.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Compte } from '../../domain/compte';
import type { SaisieCollaborateur } from '../../domain/collaborateur';
import { lienInvitation, type Invitation } from '../../domain/invitation';
import type { ProfilStructure } from '../../domain/profilStructure';
import { estDansHote, invoke } from '../../host/host';
import { suivreChangements } from '../../store/changements';
import type { BaseTekvor } from '../../store/db';
import { lireInvitations } from '../../store/equipe';
import { lireMutationsRefusees, type MutationRefusee } from '../../store/mutationsWifi';
import {
  basculerAcces,
  creerCollaborateur,
  inviterDeNouveau,
  verifierCode,
  type ResultatEquipe,
  type ServicesEquipe,
} from '../collaborateurs';
import { creerCyclePrincipal } from './cycle';
import { basculerServeur, revoquerAppareil, statutAuDemarrage, type PontServeur } from './serveur';
import { STATUT_ARRETE, type SessionWifi, type StatutServeur } from './statut';
import { veillerNouveautes, type PontVeille } from './veille';

/** Pull cycle period while the server runs. */
export const PERIODE_CYCLE_MS = 2000;

const PONT_HOTE: PontServeur = {
  demarrer: (port, snapshotJson) => invoke('demarrer_serveur_wifi', { port, snapshotJson }),
  arreter: async () => {
    await invoke('arreter_serveur_wifi', {});
  },
  etat: () => invoke('etat_serveur_wifi', {}),
  revoquer: async (token) => {
    await invoke('revoquer_session_wifi', { token });
  },
};

const VEILLE_HOTE: PontVeille = {
  attendre: (vu, attenteMs) => invoke('attendre_mutations_wifi', { vu, attente_ms: attenteMs }),
};

export interface OptionsEquipe {
  readonly db: BaseTekvor;
  /** False until the principal is set up and signed in. */
  readonly actif: boolean;
  readonly utilisateur: string;
  readonly profil: ProfilStructure;
  readonly services: Omit<ServicesEquipe, 'db'>;
  readonly dansHote?: boolean;
  readonly pont?: PontServeur;
  readonly veille?: PontVeille;
}

export function useEquipePrincipal(o: OptionsEquipe) {
  const dansHote = o.dansHote ?? estDansHote();
  const pont = o.pont ?? PONT_HOTE;
  const veille = o.veille ?? VEILLE_HOTE;
  const { db, utilisateur } = o;
  const [statut, setStatut] = useState<StatutServeur>(STATUT_ARRETE);
  const [invitations, setInvitations] = useState<readonly Invitation[]>([]);
  const [invitationAffichee, setInvitationAffichee] = useState<Invitation | null>(null);
  const [refusees, setRefusees] = useState<MutationRefusee[]>([]);
  const [message, setMessage] = useState('');
  // A start or stop under way: the button waits for it, so it cannot run twice.
  const [basculeEnCours, setBasculeEnCours] = useState(false);
  // Rises when the server reported changed accounts, so the team screen reads them again.
  const [versionComptes, setVersionComptes] = useState(0);

  const profilRef = useRef(o.profil);
  profilRef.current = o.profil;
  const invitationsRef = useRef(invitations);
  invitationsRef.current = invitations;

  const suivi = useMemo(() => suivreChangements(db), [db]);
  useEffect(() => () => suivi.arreter(), [suivi]);

  const cycle = useMemo(
    () =>
      creerCyclePrincipal({
        db,
        suivi,
        pont: {
          tirer: (confirme) => invoke('tirer_mutations_wifi', { confirme }),
          pousser: async (snapshotJson) => {
            await invoke('maj_snapshot_wifi', { snapshotJson });
          },
          pousserLignes: async (lignesJson) => {
            await invoke('maj_lignes_snapshot_wifi', { lignesJson });
          },
        },
        profil: () => profilRef.current,
        invitationsEnMemoire: () => invitationsRef.current,
        surComptes: () => setVersionComptes((v) => v + 1),
        surInvitations: setInvitations,
        surSessions: (sessions, revision) =>
          setStatut((s) => ({ ...s, sessions: sessions ?? s.sessions, revision: revision ?? s.revision })),
        surRefus: () => void lireMutationsRefusees(db).then(setRefusees, () => undefined),
      }),
    [db, suivi],
  );

  // Start: the stored invitations, the changes set aside, and a server still running in the host.
  useEffect(() => {
    if (!o.actif) return;
    let annule = false;
    void (async () => {
      const [liste, aside, s] = await Promise.all([
        lireInvitations(db).catch(() => []),
        lireMutationsRefusees(db).catch(() => []),
        statutAuDemarrage(dansHote, pont),
      ]);
      if (annule) return;
      setInvitations(liste);
      setRefusees(aside);
      setStatut(s);
    })();
    return () => {
      annule = true;
    };
  }, [o.actif, db, dansHote, pont]);

  const serveurActif = statut.actif && dansHote;
  useEffect(() => {
    if (!serveurActif) return;
    void cycle.executer();
    const minuterie = setInterval(() => void cycle.executer(), PERIODE_CYCLE_MS);
    // A phone's change is pulled as soon as the server has it; the period is the fallback.
    const arreterVeille = veillerNouveautes(veille, () => cycle.demander());
    return () => {
      clearInterval(minuterie);
      arreterVeille();
    };
  }, [serveurActif, cycle, veille]);

  /** One cycle now (after a local change), when the server runs. */
  const declencherCycle = useCallback(async () => {
    if (serveurActif) await cycle.executer();
  }, [serveurActif, cycle]);

  const pousserSiActif = useCallback(async () => {
    if (serveurActif) await cycle.pousser().catch(() => undefined);
  }, [serveurActif, cycle]);

  const adresseEquipe = () =>
    statut.actif && statut.url_base !== '' ? statut.url_base : window.location.origin;

  const contexteServeur = {
    dansHote,
    pont,
    db,
    utilisateur,
    snapshotJson: () => cycle.snapshotJson(),
    surReponseTardive: (r: { statut: StatutServeur; message: string }) => {
      setStatut(r.statut);
      setMessage(r.message);
    },
  };

  const services: ServicesEquipe = { ...o.services, db };

  function prendre(r: ResultatEquipe) {
    setMessage(r.message);
    if (r.ok) {
      setInvitations(r.invitations);
      if (r.invitation) setInvitationAffichee(r.invitation);
    }
    return r;
  }

  return {
    statut,
    invitations,
    invitationAffichee,
    refusees,
    message,
    setMessage,
    versionComptes,
    dansHote,
    declencherCycle,
    basculeEnCours,
    async basculerServeur() {
      if (basculeEnCours) return;
      setBasculeEnCours(true);
      let r;
      try {
        r = await basculerServeur(contexteServeur, statut);
      } finally {
        setBasculeEnCours(false);
      }
      setStatut(r.statut);
      setMessage(r.message);
      // Links on display follow the server's address once it runs; stored invitations keep theirs.
      if (r.statut.actif && r.statut.url_base && invitationAffichee) {
        setInvitationAffichee({
          ...invitationAffichee,
          lien_local: lienInvitation(r.statut.url_base, invitationAffichee.code),
        });
      }
    },
    async revoquerAppareil(session: SessionWifi) {
      const r = await revoquerAppareil(contexteServeur, statut, session);
      setStatut(r.statut);
      setMessage(r.message);
    },
    async creer(saisie: SaisieCollaborateur) {
      const r = prendre(
        await creerCollaborateur(services, saisie, invitations, adresseEquipe(), utilisateur),
      );
      if (r.ok) await pousserSiActif();
      return r;
    },
    async inviter(compte: Compte) {
      const r = prendre(await inviterDeNouveau(services, compte, invitations, adresseEquipe()));
      if (r.ok) await pousserSiActif();
      return r;
    },
    async basculerAcces(compte: Compte) {
      const r = prendre(await basculerAcces(services, compte, invitations, utilisateur));
      if (r.ok) {
        await pousserSiActif();
        await declencherCycle();
      }
      return r;
    },
    async verifier(code: string) {
      return prendre(await verifierCode(services, code, invitations));
    },
  };
}

export type EquipePrincipal = ReturnType<typeof useEquipePrincipal>;
