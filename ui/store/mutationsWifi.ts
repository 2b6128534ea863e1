// Collaborators' changes between the team server and the store. The hand-over takes two steps:
// the principal stores what a pull handed over (the changes in `meta`, the accounts and the
// invitation list) together with what to confirm, and names it at the next pull; until then the
// server keeps it and hands it again. A crash of either side between the pull and the store thus
// loses nothing, and a change received twice is recognised by its `op_uuid`. Changes are applied
// from the waiting list, so a change that fails, or a window closed mid-cycle, loses nothing. A
// change that keeps failing is set aside in a second row for the owner to see.
import type { Invitation } from '../domain/invitation';
import { transactionEcriture, type BaseTekvor } from './db';
import { enregistrerInvitations, remplacerComptes } from './equipe';
import {
  META_MUTATIONS_EN_ATTENTE,
  META_MUTATIONS_RECUES,
  META_MUTATIONS_REFUSEES,
  META_REMISE_WIFI,
  TABLE_COMPTES,
  TABLE_META,
} from './schema';

export interface MutationEnAttente {
  readonly mutation: Record<string, unknown>;
  /** Failed attempts so far. */
  readonly essais: number;
}

export interface MutationRefusee {
  readonly mutation: Record<string, unknown>;
  readonly raison: string;
  /** When it was set aside (timestamp text). */
  readonly le: string;
}

/** Refused changes kept for the owner; the oldest beyond are dropped. */
export const MUTATIONS_REFUSEES_MAX = 100;

const estObjet = (v: unknown): v is Record<string, unknown> =>
  !!v && typeof v === 'object' && !Array.isArray(v);

export async function lireMutationsEnAttente(db: BaseTekvor): Promise<MutationEnAttente[]> {
  const valeur = (await db.meta.get(META_MUTATIONS_EN_ATTENTE))?.valeur;
  if (!Array.isArray(valeur)) return [];
  return valeur
    .filter((v) => estObjet(v) && estObjet(v.mutation))
    .map((v) => ({ mutation: v.mutation, essais: Number.isInteger(v.essais) ? v.essais : 0 }));
}

export async function enregistrerMutationsEnAttente(db: BaseTekvor, file: readonly MutationEnAttente[]) {
  if (file.length === 0) await db.meta.delete(META_MUTATIONS_EN_ATTENTE);
  else await db.meta.put({ cle: META_MUTATIONS_EN_ATTENTE, valeur: [...file] });
}

export async function lireMutationsRefusees(db: BaseTekvor): Promise<MutationRefusee[]> {
  const valeur = (await db.meta.get(META_MUTATIONS_REFUSEES))?.valeur;
  return Array.isArray(valeur) ? valeur.filter((v) => estObjet(v) && estObjet(v.mutation)) : [];
}

/** Sets a change aside and takes it off the waiting list, in one transaction. */
export async function refuserMutation(
  db: BaseTekvor,
  refusee: MutationRefusee,
  reste: readonly MutationEnAttente[],
): Promise<void> {
  await db.transaction('rw', db.meta, async () => {
    const liste = [...(await lireMutationsRefusees(db)), refusee].slice(-MUTATIONS_REFUSEES_MAX);
    await db.meta.put({ cle: META_MUTATIONS_REFUSEES, valeur: liste });
    await enregistrerMutationsEnAttente(db, reste);
  });
}

/** What the principal stored from the last pull: the server forgets it when the next pull names it. */
export interface Remise {
  readonly op_uuids: readonly string[];
  readonly comptes_marque?: number;
  readonly invitations_marque?: number;
}

export const REMISE_VIDE: Remise = { op_uuids: [] };

/** Received `op_uuid` remembered; well beyond what one pull hands over. */
export const MUTATIONS_RECUES_MAX = 2000;

function lireRemiseValeur(valeur: unknown): Remise {
  if (!estObjet(valeur) || !Array.isArray(valeur.op_uuids)) return REMISE_VIDE;
  const remise: { op_uuids: string[]; comptes_marque?: number; invitations_marque?: number } = {
    op_uuids: valeur.op_uuids.filter((v): v is string => typeof v === 'string'),
  };
  if (Number.isInteger(valeur.comptes_marque)) remise.comptes_marque = valeur.comptes_marque as number;
  if (Number.isInteger(valeur.invitations_marque))
    remise.invitations_marque = valeur.invitations_marque as number;
  return remise;
}

export async function lireRemise(db: BaseTekvor): Promise<Remise> {
  return lireRemiseValeur((await db.meta.get(META_REMISE_WIFI))?.valeur);
}

/** One pull's hand-over, as the server sent it. */
export interface RemiseRecue {
  readonly mutations: readonly Record<string, unknown>[];
  /** The server's account list when it changed accounts, else null. */
  readonly comptes: readonly Record<string, unknown>[] | null;
  readonly comptesMarque?: number;
  /** The server's invitation list when it changed invitations, else null. */
  readonly invitations: readonly Invitation[] | null;
  readonly invitationsMarque?: number;
}

const opUuid = (m: Record<string, unknown>) => (typeof m.op_uuid === 'string' ? m.op_uuid : '');

/**
 * Stores a pull's hand-over in one transaction: the changes not received before join the
 * waiting list, the accounts and the invitation list are stored, and what to confirm at the next
 * pull is written with them. Returns that confirmation.
 */
export async function stockerRemise(db: BaseTekvor, recue: RemiseRecue): Promise<Remise> {
  return transactionEcriture(db, [TABLE_META, TABLE_COMPTES], async () => {
    const valeurRecues = (await db.meta.get(META_MUTATIONS_RECUES))?.valeur;
    const dejaRecues = new Set(
      Array.isArray(valeurRecues) ? valeurRecues.filter((v): v is string => typeof v === 'string') : [],
    );
    const file = await lireMutationsEnAttente(db);
    for (const m of file) dejaRecues.add(opUuid(m.mutation));
    const nouvelles: string[] = [];
    for (const mutation of recue.mutations) {
      const id = opUuid(mutation);
      // Without an op_uuid a change cannot be recognised again: it is taken as it comes.
      if (id !== '' && dejaRecues.has(id)) continue;
      if (id !== '') {
        dejaRecues.add(id);
        nouvelles.push(id);
      }
      file.push({ mutation, essais: 0 });
    }
    await enregistrerMutationsEnAttente(db, file);
    if (nouvelles.length > 0) {
      const liste = [...(Array.isArray(valeurRecues) ? valeurRecues : []), ...nouvelles].slice(
        -MUTATIONS_RECUES_MAX,
      );
      await db.meta.put({ cle: META_MUTATIONS_RECUES, valeur: liste });
    }
    if (recue.comptes) await remplacerComptes(db, recue.comptes);
    if (recue.invitations) await enregistrerInvitations(db, recue.invitations);
    const remise: { op_uuids: string[]; comptes_marque?: number; invitations_marque?: number } = {
      op_uuids: recue.mutations.map(opUuid).filter((id) => id !== ''),
    };
    if (recue.comptes && recue.comptesMarque !== undefined) remise.comptes_marque = recue.comptesMarque;
    if (recue.invitations && recue.invitationsMarque !== undefined)
      remise.invitations_marque = recue.invitationsMarque;
    await db.meta.put({ cle: META_REMISE_WIFI, valeur: remise });
    return remise;
  });
}
