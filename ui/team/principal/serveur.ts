// The owner's controls of the team server: start and stop it, read its status when the interface
// starts (a server still running in the host shows as running and the cycles resume), and cut one
// device off. Each returns the status to show and the message of the team screen.
import { messageErreur } from '../../domain/erreurs';
import type { BaseTekvor } from '../../store/db';
import {
  ACTION_ARRET_WIFI_LOCAL,
  ACTION_DEMARRAGE_WIFI_LOCAL,
  ACTION_REVOCATION_APPAREIL_WIFI,
  ajouterEntreeJournal,
} from '../../store/journal';
import { lireStatut, PORT_WIFI, STATUT_ARRETE, type SessionWifi, type StatutServeur } from './statut';

/** The host commands behind the server card. */
export interface PontServeur {
  demarrer(port: number, snapshotJson: string): Promise<string>;
  arreter(): Promise<void>;
  etat(): Promise<string>;
  revoquer(token: string): Promise<void>;
}

export const MESSAGE_NAVIGATEUR =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";

export interface ContexteServeur {
  readonly dansHote: boolean;
  readonly pont: PontServeur;
  readonly db: BaseTekvor;
  /** The signed-in account's identifier. */
  readonly utilisateur: string;
  readonly snapshotJson: () => Promise<string>;
}

export interface ResultatServeur {
  readonly statut: StatutServeur;
  readonly message: string;
}

export async function basculerServeur(c: ContexteServeur, statut: StatutServeur): Promise<ResultatServeur> {
  if (!c.dansHote) return { statut, message: MESSAGE_NAVIGATEUR };
  try {
    if (statut.actif) {
      await c.pont.arreter();
      await ajouterEntreeJournal(c.db, {
        utilisateur: c.utilisateur,
        action: ACTION_ARRET_WIFI_LOCAL,
        cible: 'serveur_lan',
        details: 'arrete',
      });
      return {
        statut: STATUT_ARRETE,
        message: 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
      };
    }
    const nouveau = lireStatut(await c.pont.demarrer(PORT_WIFI, await c.snapshotJson()));
    await ajouterEntreeJournal(c.db, {
      utilisateur: c.utilisateur,
      action: ACTION_DEMARRAGE_WIFI_LOCAL,
      cible: nouveau.url_base,
      details: 'actif',
    });
    return {
      statut: nouveau,
      message: `Partage Wi-Fi local actif sur ${nouveau.url_base}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
    };
  } catch (e) {
    return { statut, message: `Impossible de basculer le serveur Wi-Fi local : ${messageErreur(e)}` };
  }
}

/** The status at start; a failed or unreadable answer reads as a stopped server. */
export async function statutAuDemarrage(dansHote: boolean, pont: PontServeur): Promise<StatutServeur> {
  if (!dansHote) return STATUT_ARRETE;
  try {
    return lireStatut(await pont.etat());
  } catch {
    return STATUT_ARRETE;
  }
}

/** "grace (Téléphone / Tablette Android)" */
export const nomAppareil = (s: SessionWifi) => `${s.identifiant} (${s.device_label})`;

export async function revoquerAppareil(
  c: ContexteServeur,
  statut: StatutServeur,
  session: SessionWifi,
): Promise<ResultatServeur> {
  try {
    await c.pont.revoquer(session.token);
    await ajouterEntreeJournal(c.db, {
      utilisateur: c.utilisateur,
      action: ACTION_REVOCATION_APPAREIL_WIFI,
      cible: nomAppareil(session),
      details: session.token.slice(0, 10),
    });
  } catch (e) {
    return { statut, message: `Révocation impossible : ${messageErreur(e)}` };
  }
  return {
    statut: { ...statut, sessions: statut.sessions.filter((s) => s.token !== session.token) },
    message: `Appareil « ${nomAppareil(session)} » déconnecté et révoqué immédiatement.`,
  };
}
