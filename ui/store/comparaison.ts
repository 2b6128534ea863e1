// How a received record list meets the local one: what to add, what replaces, and which records
// both sides changed to the same version with different contents. Pure: no store access.
import type { Enregistrement } from '../domain/definition';

export type SourceConflit = 'paquet' | 'wifi';

export interface Conflit {
  table: string;
  id: string;
  local: Enregistrement;
  distant: Enregistrement;
  source: SourceConflit;
  /**
   * A collaborator device's action over several records that this conflict stopped (nothing of
   * it was made): resent whole when the device's side is kept, dropped otherwise.
   */
  groupe?: Readonly<Record<string, unknown>>;
}

export interface Comparaison {
  ajoutes: Enregistrement[];
  remplaces: Enregistrement[];
  conflits: Conflit[];
}

/** Fields that differ on every write and say nothing about the contents. */
const HORS_COMPARAISON = new Set(['modifie_le', 'op_uuid']);

/** A version as a whole number from 1; anything else is no version (neither newer nor equal). */
function version(valeur: unknown): number | undefined {
  return typeof valeur === 'number' && Number.isInteger(valeur) && valeur >= 1 ? valeur : undefined;
}

/** Values compared as their JSON, so nested lists and objects compare by content. */
function memeValeur(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

/** True when the two records differ in any field but `modifie_le` and `op_uuid`; a field on one side only differs. */
export function contenusDifferents(a: Enregistrement, b: Enregistrement): boolean {
  const cles = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const cle of cles) {
    if (HORS_COMPARAISON.has(cle)) continue;
    if (Object.hasOwn(a, cle) !== Object.hasOwn(b, cle)) return true;
    if (!memeValeur(a[cle], b[cle])) return true;
  }
  return false;
}

/** Sorts the package's records of one table against the local ones, in the package's order. */
export function comparerEnregistrements(
  locaux: readonly Enregistrement[],
  recus: readonly unknown[],
  table: string,
): Comparaison {
  const parId = new Map<string, Enregistrement>();
  for (const r of locaux) parId.set(String(r.id), r);
  const resultat: Comparaison = { ajoutes: [], remplaces: [], conflits: [] };
  for (const brut of recus) {
    if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) continue;
    const recu = brut as Enregistrement;
    if (recu.id === undefined || recu.id === null || recu.id === '') continue;
    const id = String(recu.id);
    const local = parId.get(id);
    if (!local) {
      resultat.ajoutes.push(recu);
      continue;
    }
    const vRecue = version(recu.version_enregistrement);
    const vLocale = version(local.version_enregistrement);
    if (vRecue === undefined || vLocale === undefined) continue;
    if (vRecue > vLocale) resultat.remplaces.push(recu);
    else if (vRecue === vLocale && contenusDifferents(local, recu))
      resultat.conflits.push({ table, id, local, distant: recu, source: 'paquet' });
  }
  return resultat;
}
