// Conflicts waiting for the owner's choice, held in memory only (an import raises them again),
// and their resolution on this device: the chosen side is stored with a version above both,
// a fresh op_uuid and a journal entry. A collaborator device resolves Wi-Fi conflicts through the
// server instead; that path is handed in as `ResolutionCollaborateur`.
import type { Enregistrement } from '../domain/definition';
import { type BaseTekvor, tableParNom, transactionEcriture } from './db';
import { horodatageMaintenant, nouvelUuid } from './horloge';
import {
  ACTION_CONFLIT_RESOLU_DISTANT,
  ACTION_CONFLIT_RESOLU_LOCAL,
  ajouterDansTransaction,
} from './journal';
import { TABLE_JOURNAL } from './schema';
import type { Conflit } from './comparaison';

export type { Conflit, SourceConflit } from './comparaison';
export type ChoixConflit = 'local' | 'distant';

// ---------------------------------------------------------------------------------------------
// The pending list

let enAttente: readonly Conflit[] = [];
const abonnes = new Set<() => void>();

function publier(liste: readonly Conflit[]): void {
  enAttente = liste;
  for (const abonne of abonnes) abonne();
}

/** The pending list; the same array until it changes (fit for `useSyncExternalStore`). */
export function conflitsEnAttente(): readonly Conflit[] {
  return enAttente;
}

/** Calls `abonne` at every change of the pending list; returns the unsubscribe function. */
export function abonnerConflits(abonne: () => void): () => void {
  abonnes.add(abonne);
  return () => abonnes.delete(abonne);
}

export function ajouterConflits(liste: readonly Conflit[]): void {
  if (liste.length > 0) publier([...enAttente, ...liste]);
}

/** "Reporter": the whole list is dropped; the records stay as they are. */
export function reporterConflits(): void {
  if (enAttente.length > 0) publier([]);
}

/** Drops the conflict at the front once it is resolved. */
export function retirerPremierConflit(conflit: Conflit): void {
  if (enAttente[0] === conflit) publier(enAttente.slice(1));
}

// ---------------------------------------------------------------------------------------------
// Resolution

export interface ResultatResolution {
  version: number;
  message: string;
}

/**
 * How a collaborator device with an open Wi-Fi session resolves a `wifi` conflict (through the
 * server, without a journal entry). Not wired yet: until it is, every conflict is resolved here.
 */
export type ResolutionCollaborateur = (conflit: Conflit, choix: ChoixConflit) => Promise<ResultatResolution>;

/** A record's version, counted as 1 when missing or not a whole number from 1. */
export const versionOuUn = (v: unknown) => (typeof v === 'number' && Number.isInteger(v) && v >= 1 ? v : 1);

export function messageResolution(id: string, choix: ChoixConflit): string {
  const texte = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return `Conflit résolu sur ${id.slice(0, 10)} (${texte}).`;
}

/**
 * Stores the chosen side with version max(local, distant) + 1, a fresh op_uuid and `modifie_le`
 * now, straight into the table (a tombstone for it stays), and journals the choice, in one
 * transaction. Leaves the pending list alone: the caller drops the conflict once this succeeds.
 */
export async function resoudreConflit(
  db: BaseTekvor,
  conflit: Conflit,
  choix: ChoixConflit,
  utilisateur: string,
): Promise<ResultatResolution> {
  const version =
    Math.max(
      versionOuUn(conflit.local.version_enregistrement),
      versionOuUn(conflit.distant.version_enregistrement),
    ) + 1;
  const garde: Enregistrement = {
    ...(choix === 'local' ? conflit.local : conflit.distant),
    version_enregistrement: version,
    op_uuid: nouvelUuid(),
    modifie_le: horodatageMaintenant(),
  };
  const table = tableParNom(db, conflit.table);
  await transactionEcriture(db, [conflit.table, TABLE_JOURNAL], async () => {
    await table.put(garde);
    await ajouterDansTransaction(db, {
      utilisateur,
      action: choix === 'local' ? ACTION_CONFLIT_RESOLU_LOCAL : ACTION_CONFLIT_RESOLU_DISTANT,
      cible: `${conflit.table}:${conflit.id}`,
      details: `version=${version}`,
    });
  });
  return { version, message: messageResolution(conflit.id, choix) };
}
