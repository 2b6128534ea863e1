// Collaborators' changes between the team server and the store. The server forgets a change once
// the principal has taken it, so the principal keeps what it took and has not applied yet in
// `meta` before applying anything: a change that fails, or a window closed mid-cycle, loses
// nothing. A change that keeps failing is set aside in a second row for the owner to see.
import type { BaseTekvor } from './db';
import { META_MUTATIONS_EN_ATTENTE, META_MUTATIONS_REFUSEES } from './schema';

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
