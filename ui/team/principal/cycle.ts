// The principal's pull cycle: take the collaborators' changes from the team server, naming what
// the previous pull stored so that the server may forget it (`store/mutationsWifi.ts`: until then
// it hands it again), store them with the server's account and invitation news, apply them to the
// store as if typed here under the collaborator's name (a phone's action over several records
// comes as one group and is applied in one transaction, all or none), then hand the server a
// fresh copy of the data when anything changed since the last one (only the rows written since
// are read again, `copie.ts`). Cycles never overlap; an error ends the cycle quietly and the next one starts over.
//
// The server is handed only the rows written since the previous push when it is known to hold
// everything before them; otherwise the complete copy goes: first push of this run, previous push
// failed or built outside the cycle's pushes, a table read whole, a collaborator's change set
// aside (the server may still show that refused version), or the rows refused by the host.
import type { ChangementGroupe } from '../../domain/groupe';
import type { Invitation } from '../../domain/invitation';
import { normaliserInvitations } from '../../domain/invitation';
import { messageErreur } from '../../domain/erreurs';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { BaseTekvor } from '../../store/db';
import type { SuiviChangements } from '../../store/changements';
import {
  enregistrerMutationsEnAttente,
  lireMutationsEnAttente,
  lireRemise,
  refuserMutation,
  REMISE_VIDE,
  stockerRemise,
  type MutationEnAttente,
  type Remise,
} from '../../store/mutationsWifi';
import {
  enregistrerEnregistrement,
  horodatageMaintenant,
  supprimerEnregistrements,
} from '../../store/records';
import { appliquerGroupe } from '../../store/groupes';
import { creerCopieEquipe } from './copie';
import { lireSessions, type SessionWifi } from './statut';

/** The user named in the journal when a change carries none. */
export const UTILISATEUR_WIFI_PAR_DEFAUT = 'collab_wifi';
/** Attempts before a failing change is set aside so that the ones after it can go through. */
export const ESSAIS_MAX = 3;

/** The host commands the cycle calls, as JSON texts. */
export interface PontCycle {
  /** `tirer_mutations_wifi` with `confirme`: what the previous pull stored. */
  tirer(confirme: Remise): Promise<string>;
  /** The complete copy (`maj_snapshot_wifi`). */
  pousser(snapshotJson: string): Promise<void>;
  /** The rows changed since the previous push (`maj_lignes_snapshot_wifi`). */
  pousserLignes(lignesJson: string): Promise<void>;
}

export interface OptionsCycle {
  readonly db: BaseTekvor;
  readonly pont: PontCycle;
  readonly suivi: SuiviChangements;
  readonly profil: () => ProfilStructure;
  readonly invitationsEnMemoire: () => readonly Invitation[];
  /** The server reported changed accounts; they are stored. */
  readonly surComptes?: () => void;
  /** The server's invitation list, stored. */
  readonly surInvitations?: (liste: Invitation[]) => void;
  /** Collaborators' changes were applied: the records they wrote or deleted. */
  readonly surDonneesAppliquees?: (cibles: readonly CibleAppliquee[]) => void;
  /** Sessions and revision when the pull carried them (undefined keeps the previous value). */
  readonly surSessions?: (sessions: SessionWifi[] | undefined, revision: number | undefined) => void;
  /** A change was set aside after failing ESSAIS_MAX times. */
  readonly surRefus?: () => void;
}

export type IssueCycle = 'deja_en_cours' | 'termine' | 'echec';

export interface CyclePrincipal {
  /** One cycle; skipped when one is running. */
  executer(): Promise<IssueCycle>;
  /** One cycle now, or, when one is running, once it ends: news that came during it are not left
   * for the next period. */
  demander(): Promise<void>;
  /** Builds and pushes the copy now, whatever changed (after a team change). */
  pousser(): Promise<void>;
  /** The complete copy as JSON text, for the server's start. */
  snapshotJson(): Promise<string>;
}

/** The record one applied change wrote or deleted. */
export interface CibleAppliquee {
  readonly table: string;
  readonly id: string;
}

/**
 * A record change of a pulled group, as the server queued it. The server checked its version
 * against its copy, which lags behind this store until the next push: the version it gave (one
 * above the version the phone read) is checked again here, so that a record the owner changed in
 * the meantime refuses the whole action — a part is not taken from a stock the owner has just
 * counted, a payment does not overwrite one received at the counter.
 */
function changementDuGroupe(m: unknown): ChangementGroupe {
  const c = (m && typeof m === 'object' ? m : {}) as Record<string, unknown>;
  const table = typeof c.table === 'string' ? c.table : '';
  if (c.type === 'delete' && typeof c.id === 'string') return { type: 'delete', table, id: c.id };
  if (c.type === 'upsert' && c.record && typeof c.record === 'object') {
    const record = c.record as Record<string, unknown>;
    const version = record.version_enregistrement;
    const versionBase =
      Number.isInteger(version) && (version as number) >= 1 ? (version as number) - 1 : undefined;
    return { type: 'upsert', table, record, versionBase };
  }
  throw new Error(`Groupe illisible : un changement de ${table || 'table inconnue'} est incomplet.`);
}

/** Applies one change (a group in one transaction); nothing when it is of no known kind. */
async function appliquerMutation(db: BaseTekvor, m: Record<string, unknown>): Promise<CibleAppliquee[]> {
  const utilisateur =
    typeof m.utilisateur === 'string' && m.utilisateur !== '' ? m.utilisateur : UTILISATEUR_WIFI_PAR_DEFAUT;
  const record = m.record;
  if (m.type === 'upsert' && typeof m.table === 'string' && record && typeof record === 'object') {
    const stocke = await enregistrerEnregistrement(
      db,
      m.table,
      record as Record<string, unknown>,
      utilisateur,
      false,
    );
    return [{ table: m.table, id: String(stocke.id) }];
  }
  if (m.type === 'delete' && typeof m.table === 'string' && typeof m.id === 'string') {
    await supprimerEnregistrements(db, m.table, [m.id], utilisateur);
    return [{ table: m.table, id: m.id }];
  }
  if (m.type === 'groupe' && Array.isArray(m.mutations)) {
    const changements = m.mutations.map(changementDuGroupe);
    const opUuid = typeof m.op_uuid === 'string' && m.op_uuid !== '' ? m.op_uuid : undefined;
    const resultat = await appliquerGroupe(db, changements, utilisateur, opUuid);
    if (!resultat.ok) throw new Error(resultat.message);
    return changements.map((c) => ({
      table: c.table,
      id: c.type === 'delete' ? c.id : String(c.record.id ?? ''),
    }));
  }
  return [];
}

const entierOuRien = (v: unknown): number | undefined => (Number.isInteger(v) ? (v as number) : undefined);

export function creerCyclePrincipal(o: OptionsCycle): CyclePrincipal {
  let enCours = false;
  /** Store generation at the last push; null before the first push of this run. */
  let generationPoussee: number | null = null;
  /** The server may lack something the previous build took: the next push is complete. */
  let completeRequise = true;
  /** The waiting list was empty when last written by this cycle: a quiet cycle reads nothing. */
  let fileConnueVide = false;
  /** What to name at the next pull; read from the store once, then kept here. */
  let remise: Remise | null = null;
  /**
   * Changes set aside so far, and how many of them a complete push has followed: until one does,
   * the server may still show a collaborator's version the principal refused, which no changed
   * row would correct.
   */
  let misesDeCote = 0;
  let misesDeCoteCorrigees = 0;
  const copie = creerCopieEquipe(o);
  /**
   * Builds and hand-overs run one after the other, in the order asked: the host runs each command
   * on its own thread, so two pushes in flight could land in either order, and changed rows laid
   * over a newer complete copy would bring older rows back.
   */
  let envois: Promise<unknown> = Promise.resolve();
  function enSuite<T>(travail: () => Promise<T>): Promise<T> {
    const suite = envois.then(travail, travail);
    envois = suite.catch(() => undefined);
    return suite;
  }

  function pousserSnapshot(): Promise<void> {
    return enSuite(async () => {
      // Read before building: a write that lands while the copy is built is pushed next time.
      const generation = o.suivi.generation();
      const aCorriger = misesDeCote;
      const construite = await copie.construire();
      const complete = completeRequise || aCorriger !== misesDeCoteCorrigees;
      const lignes = complete ? null : construite.lignes;
      // Until this push is known to have arrived, the rows it carries exist only here.
      completeRequise = true;
      let remis = false;
      if (lignes !== null) {
        // Refused (the server holds no complete copy, say) or failed: the complete copy goes now.
        remis = await o.pont.pousserLignes(lignes).then(
          () => true,
          () => false,
        );
      }
      if (!remis) {
        await o.pont.pousser(construite.complet());
        misesDeCoteCorrigees = aCorriger;
      }
      completeRequise = false;
      generationPoussee = generation;
    });
  }

  /** Applies the waiting changes in order; returns the records they touched. */
  async function appliquerFile(): Promise<CibleAppliquee[]> {
    const appliquees: CibleAppliquee[] = [];
    if (fileConnueVide) return appliquees;
    let file: MutationEnAttente[] = await lireMutationsEnAttente(o.db);
    while (file.length > 0) {
      const [tete, ...reste] = file;
      try {
        appliquees.push(...(await appliquerMutation(o.db, tete.mutation)));
      } catch (e) {
        const essais = tete.essais + 1;
        if (essais < ESSAIS_MAX) {
          // Perhaps passing (a full disk, a busy store): this change and the ones after it wait.
          await enregistrerMutationsEnAttente(o.db, [{ ...tete, essais }, ...reste]);
          break;
        }
        await refuserMutation(
          o.db,
          { mutation: tete.mutation, raison: messageErreur(e), le: horodatageMaintenant() },
          reste,
        );
        misesDeCote += 1;
        o.surRefus?.();
        file = reste;
        continue;
      }
      file = reste;
      await enregistrerMutationsEnAttente(o.db, file);
    }
    fileConnueVide = file.length === 0;
    return appliquees;
  }

  /** A cycle was asked for while one ran: it runs once that one ends. */
  let relancer = false;

  async function demander(): Promise<void> {
    if (enCours) {
      relancer = true;
      return;
    }
    await executer();
  }

  async function executer(): Promise<IssueCycle> {
    if (enCours) return 'deja_en_cours';
    enCours = true;
    try {
      remise ??= await lireRemise(o.db);
      const confirmee = remise;
      const resultat = JSON.parse(await o.pont.tirer(confirmee)) as Record<string, unknown>;
      const recues = Array.isArray(resultat.mutations)
        ? resultat.mutations.filter((m): m is Record<string, unknown> => !!m && typeof m === 'object')
        : [];
      const comptes =
        Array.isArray(resultat.comptes_maj) && resultat.comptes_maj.length > 0
          ? resultat.comptes_maj.filter((c): c is Record<string, unknown> => !!c && typeof c === 'object')
          : null;
      const invitations = Array.isArray(resultat.invitations_maj)
        ? normaliserInvitations(resultat.invitations_maj)
        : null;
      if (recues.length > 0 || comptes || invitations) {
        // Stored before anything is applied, with what the next pull confirms.
        remise = await stockerRemise(o.db, {
          mutations: recues,
          comptes,
          comptesMarque: entierOuRien(resultat.comptes_marque),
          invitations,
          invitationsMarque: entierOuRien(resultat.invitations_marque),
        });
        fileConnueVide = false;
      } else {
        // The server took the confirmation and handed nothing: naming it again is useless (and
        // harmless after a restart, when the stored one is read again).
        remise = REMISE_VIDE;
      }
      const appliquees = await appliquerFile();
      if (comptes) o.surComptes?.();
      if (invitations) o.surInvitations?.(invitations);
      if (appliquees.length > 0) o.surDonneesAppliquees?.(appliquees);
      if (resultat.sessions !== undefined || resultat.revision !== undefined) {
        const revision = Number.isInteger(resultat.revision) ? (resultat.revision as number) : undefined;
        const sessions = Array.isArray(resultat.sessions) ? lireSessions(resultat.sessions) : undefined;
        o.surSessions?.(sessions, revision);
      }
      // Once the server has the confirmation of its accounts or invitations, it takes the
      // principal's again: a change the owner made meanwhile goes now.
      const listesConfirmees =
        confirmee.comptes_marque !== undefined || confirmee.invitations_marque !== undefined;
      const aPousser =
        generationPoussee === null ||
        o.suivi.generation() !== generationPoussee ||
        misesDeCote !== misesDeCoteCorrigees ||
        listesConfirmees;
      if (aPousser) await pousserSnapshot();
      return 'termine';
    } catch {
      return 'echec';
    } finally {
      enCours = false;
      if (relancer) {
        relancer = false;
        void executer();
      }
    }
  }

  return {
    executer,
    demander,
    pousser: pousserSnapshot,
    snapshotJson: () =>
      enSuite(async () => {
        const construite = await copie.construire();
        // Whether the host took this copy is known to the caller only: the next push is complete.
        completeRequise = true;
        return construite.complet();
      }),
  };
}
