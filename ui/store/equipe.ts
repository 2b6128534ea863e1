// The team in the store: collaborator accounts and the invitation list (`meta`
// `invitations_equipe`). Each change writes its rows and its journal entry in one transaction, so
// an account never exists without its entry, nor an entry without its change.
import { normaliserCompte, type Compte } from '../domain/compte';
import { normaliserInvitations, type Invitation } from '../domain/invitation';
import { MODULES } from '../domain/definitions';
import { tableParNom, transactionEcriture, type BaseTekvor } from './db';
import {
  ACTION_AJOUT_COLLABORATEUR,
  ACTION_INVITATION_VALIDEE,
  ACTION_REACTIVATION_COLLAB,
  ACTION_REVOCATION_COLLAB,
  ajouterEntreeJournal,
} from './journal';
import { META_INVITATIONS, TABLE_COMPTES, TABLE_JOURNAL, TABLE_META } from './schema';
import { lireTombstones, type Tombstone } from './tombstones';

export async function lireInvitations(db: BaseTekvor): Promise<Invitation[]> {
  return normaliserInvitations((await db.meta.get(META_INVITATIONS))?.valeur);
}

export async function enregistrerInvitations(db: BaseTekvor, liste: readonly Invitation[]): Promise<void> {
  await db.meta.put({ cle: META_INVITATIONS, valeur: [...liste] });
}

/** Stores the new account and the invitation list, and appends AJOUT_COLLABORATEUR. */
export async function ajouterCollaborateur(
  db: BaseTekvor,
  compte: Compte,
  invitations: readonly Invitation[],
  utilisateur: string,
): Promise<void> {
  await transactionEcriture(db, [TABLE_COMPTES, TABLE_META, TABLE_JOURNAL], async () => {
    await db.comptes.put({ ...compte });
    await enregistrerInvitations(db, invitations);
    await ajouterEntreeJournal(db, {
      utilisateur,
      action: ACTION_AJOUT_COLLABORATEUR,
      cible: compte.identifiant,
      details: compte.role,
    });
  });
}

/**
 * Revokes an active collaborator or reactivates a revoked one, with its journal entry. Returns the
 * account as stored now; rejects for an unknown account or the owner, whose access never changes.
 */
export async function basculerAccesCollaborateur(
  db: BaseTekvor,
  compteId: string,
  utilisateur: string,
): Promise<Compte> {
  return transactionEcriture(db, [TABLE_COMPTES, TABLE_JOURNAL], async () => {
    const ligne = await db.comptes.get(compteId);
    if (!ligne) throw new Error('Compte introuvable.');
    const compte = normaliserCompte(ligne);
    if (compte.role === 'proprietaire') throw new Error("L'accès du propriétaire ne peut pas être révoqué.");
    const modifie: Compte = { ...compte, actif: !compte.actif };
    await db.comptes.put({ ...modifie });
    await ajouterEntreeJournal(db, {
      utilisateur,
      action: modifie.actif ? ACTION_REACTIVATION_COLLAB : ACTION_REVOCATION_COLLAB,
      cible: compte.identifiant,
      details: compte.role,
    });
    return modifie;
  });
}

/** Stores the list where the checked invitation is now used, and appends INVITATION_VALIDEE. */
export async function enregistrerInvitationValidee(
  db: BaseTekvor,
  liste: readonly Invitation[],
  invitation: Invitation,
): Promise<void> {
  await transactionEcriture(db, [TABLE_META, TABLE_JOURNAL], async () => {
    await enregistrerInvitations(db, liste);
    await ajouterEntreeJournal(db, {
      utilisateur: invitation.identifiant,
      action: ACTION_INVITATION_VALIDEE,
      cible: invitation.code,
      details: '15min_ok',
    });
  });
}

/** Puts each account row whole, as the team server reports them after a first sign-in. */
export async function remplacerComptes(
  db: BaseTekvor,
  lignes: readonly Record<string, unknown>[],
): Promise<void> {
  const valides = lignes.filter((l) => l && typeof l === 'object' && typeof l.id === 'string');
  await db.comptes.bulkPut(valides.map((l) => ({ ...l })));
}

/** What the team server's copy is built from: everything but training records. */
export interface DonneesEquipe {
  readonly comptes: Record<string, unknown>[];
  /** The stored list, or null when none was ever stored. */
  readonly invitations: unknown[] | null;
  /** By module table read: its non-training rows (of the ids asked, when only some were). */
  readonly tables: Record<string, Record<string, unknown>[]>;
  readonly tombstones: Tombstone[];
}

/** What to read of each module table: every row, or the rows of these ids only. */
export type LecturesTables = ReadonlyMap<string, 'toute' | readonly string[]>;

const TOUTES_LES_TABLES: LecturesTables = new Map(MODULES.map((m) => [m.table, 'toute']));

/**
 * Reads, in one transaction, the accounts, the invitations, the tombstones and the asked rows of
 * the module tables (by default every row of every module table). An asked id that is missing
 * from the answer has no row, or a training one.
 */
export async function lireDonneesEquipe(
  db: BaseTekvor,
  lectures: LecturesTables = TOUTES_LES_TABLES,
): Promise<DonneesEquipe> {
  const noms = [...lectures.keys()];
  return db.transaction('r', [db.comptes, db.meta, ...noms.map((t) => tableParNom(db, t))], async () => {
    const tables: Record<string, Record<string, unknown>[]> = {};
    for (const [nom, lecture] of lectures) {
      const table = tableParNom(db, nom);
      const lignes =
        lecture === 'toute' ? await table.toArray() : (await table.bulkGet([...lecture])).filter((l) => !!l);
      tables[nom] = lignes.filter((e) => e.est_formation !== true);
    }
    const stockees = (await db.meta.get(META_INVITATIONS))?.valeur;
    return {
      comptes: await db.comptes.toArray(),
      invitations: Array.isArray(stockees) ? stockees : null,
      tables,
      tombstones: await lireTombstones(db),
    };
  });
}
