// Changes made on a collaborator device while the team server could not be reached. They wait in
// the browser's storage (they survive closing the tab and belong to the browser, not to an
// account) and are replayed in order when the link comes back. Until then they are laid over the
// data shown, so the user sees what they typed.
import { lireCle, ecrireCle, type Stockage } from '../../store/stockage';

export const CLE_FILE_HORS_LIGNE = 'tekvor-wifi-offline-queue';

export interface Mutation {
  op_uuid: string;
  type: 'upsert' | 'delete';
  table: string;
  record?: Record<string, unknown>;
  id?: string;
  base_version?: number;
  cree_le: string;
  [autre: string]: unknown;
}

/** One action over several records: sent, queued and replayed as one entry, under its own id. */
export interface MutationGroupe {
  op_uuid: string;
  type: 'groupe';
  mutations: Mutation[];
  cree_le: string;
  [autre: string]: unknown;
}

/** An entry of the queue: one record change, or a group. */
export type EntreeFile = Mutation | MutationGroupe;

export type Tables = Record<string, Record<string, unknown>[]>;

const estMutation = (v: unknown): v is Mutation =>
  !!v &&
  typeof v === 'object' &&
  typeof (v as Mutation).op_uuid === 'string' &&
  ((v as Mutation).type === 'upsert' || (v as Mutation).type === 'delete') &&
  typeof (v as Mutation).table === 'string';

const estGroupe = (v: unknown): v is MutationGroupe =>
  !!v &&
  typeof v === 'object' &&
  typeof (v as MutationGroupe).op_uuid === 'string' &&
  (v as MutationGroupe).type === 'groupe' &&
  Array.isArray((v as MutationGroupe).mutations) &&
  (v as MutationGroupe).mutations.every(estMutation);

/** The record changes of an entry, in order. */
export const changementsDe = (e: EntreeFile): readonly Mutation[] =>
  e.type === 'groupe' ? e.mutations : [e];

/** The queue, oldest first; missing, unreadable or not a list reads as empty. */
export function lireFile(stockage: Stockage | undefined): EntreeFile[] {
  const texte = lireCle(stockage, CLE_FILE_HORS_LIGNE);
  if (!texte) return [];
  try {
    const valeur: unknown = JSON.parse(texte);
    return Array.isArray(valeur) ? valeur.filter((v) => estMutation(v) || estGroupe(v)) : [];
  } catch {
    return [];
  }
}

export function ecrireFile(stockage: Stockage | undefined, file: readonly EntreeFile[]): void {
  ecrireCle(stockage, CLE_FILE_HORS_LIGNE, JSON.stringify(file));
}

/** Queues a change at the end, replacing any queued change with the same `op_uuid`. */
export function ajouterALaFile(stockage: Stockage | undefined, mutation: EntreeFile): EntreeFile[] {
  const file = [...lireFile(stockage).filter((m) => m.op_uuid !== mutation.op_uuid), mutation];
  ecrireFile(stockage, file);
  return file;
}

/** The tables with the queued changes laid over them, in queue order. */
export function appliquerFile(tables: Tables, file: readonly EntreeFile[]): Tables {
  // A table no queued change touches is handed on as it is, so that a list over it has nothing
  // to read again.
  const resultat: Tables = { ...tables };
  const copiees = new Set<string>();
  for (const m of file.flatMap(changementsDe)) {
    if (!copiees.has(m.table)) {
      resultat[m.table] = [...(tables[m.table] ?? [])];
      copiees.add(m.table);
    }
    const lignes = resultat[m.table];
    if (m.type === 'upsert' && m.record) {
      const i = lignes.findIndex((r) => r.id === m.record?.id);
      if (i >= 0) lignes[i] = m.record;
      else lignes.unshift(m.record);
    } else if (m.type === 'delete') {
      const i = lignes.findIndex((r) => r.id === m.id);
      if (i >= 0) lignes.splice(i, 1);
    }
    resultat[m.table] = lignes;
  }
  return resultat;
}
