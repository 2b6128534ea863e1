// The owner's controls of the team server: start and stop it, read its status when the interface
// starts (a server still running in the host shows as running and the cycles resume), and cut one
// device off. Each returns the status to show and the message of the team screen. A start or stop
// the host has not answered within a few seconds ends with a message; an answer that comes later
// still counts, through `surReponseTardive`.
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
  /** How long the host may take to start or stop the server; `DELAI_SERVEUR_MS` when absent. */
  readonly delaiMs?: number;
  /** The outcome of a start or stop the host answered after the delay. */
  readonly surReponseTardive?: (r: ResultatServeur) => void;
}

/** How long a start or stop may take before the owner is told. */
export const DELAI_SERVEUR_MS = 8000;

export function messageDelaiServeur(delaiMs: number): string {
  return `Impossible de basculer le serveur Wi-Fi local : l'application n'a pas répondu en ${Math.round(delaiMs / 1000)} secondes. Patientez un instant puis réessayez ; si rien ne change, redémarrez l'application.`;
}

const MESSAGE_ARRETE = 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.';

const messageActif = (s: StatutServeur) =>
  `Partage Wi-Fi local actif sur ${s.url_base}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;

class DelaiDepasse extends Error {}

/** The promise's outcome, or a `DelaiDepasse` rejection once `delaiMs` passed without one. */
async function avecDelai<T>(promesse: Promise<T>, delaiMs: number): Promise<T> {
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  const delai = new Promise<never>((_, rejeter) => {
    minuterie = setTimeout(() => rejeter(new DelaiDepasse()), delaiMs);
  });
  try {
    return await Promise.race([promesse, delai]);
  } finally {
    clearTimeout(minuterie);
  }
}

export interface ResultatServeur {
  readonly statut: StatutServeur;
  readonly message: string;
}

export async function basculerServeur(c: ContexteServeur, statut: StatutServeur): Promise<ResultatServeur> {
  if (!c.dansHote) return { statut, message: MESSAGE_NAVIGATEUR };
  const delaiMs = c.delaiMs ?? DELAI_SERVEUR_MS;
  let travail: Promise<ResultatServeur> | undefined;
  try {
    if (statut.actif) {
      travail = (async () => {
        await c.pont.arreter();
        await ajouterEntreeJournal(c.db, {
          utilisateur: c.utilisateur,
          action: ACTION_ARRET_WIFI_LOCAL,
          cible: 'serveur_lan',
          details: 'arrete',
        });
        return { statut: STATUT_ARRETE, message: MESSAGE_ARRETE };
      })();
    } else {
      const snapshotJson = await c.snapshotJson();
      travail = (async () => {
        const nouveau = lireStatut(await c.pont.demarrer(PORT_WIFI, snapshotJson));
        await ajouterEntreeJournal(c.db, {
          utilisateur: c.utilisateur,
          action: ACTION_DEMARRAGE_WIFI_LOCAL,
          cible: nouveau.url_base,
          details: 'actif',
        });
        return { statut: nouveau, message: messageActif(nouveau) };
      })();
    }
    return await avecDelai(travail, delaiMs);
  } catch (e) {
    if (e instanceof DelaiDepasse && travail) {
      // The host may still answer: the status then follows what it did.
      travail.then(
        (r) => c.surReponseTardive?.(r),
        (erreur: unknown) =>
          c.surReponseTardive?.({
            statut,
            message: `Impossible de basculer le serveur Wi-Fi local : ${messageErreur(erreur)}`,
          }),
      );
      return { statut, message: messageDelaiServeur(delaiMs) };
    }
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
