// The team server's copy of the data as JSON text, kept up to date at low cost: the first build
// reads everything; later ones re-read only the module rows written since (the store reports
// their keys), re-use the JSON text of every other row, and re-read the accounts, invitations and
// tombstones, which are small. With tens of thousands of records a change then costs a few rows
// and one concatenation instead of a full read and a full JSON.stringify.
//
// Rows keep the order in which they entered the copy: primary-key order after a whole read, then
// newcomers at the end; an updated row keeps its place. Nothing depends on that order: the team
// server finds rows by id, and phones sort their lists themselves.
import type { Invitation } from '../../domain/invitation';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { SuiviChangements } from '../../store/changements';
import type { BaseTekvor } from '../../store/db';
import { lireDonneesEquipe, type DonneesEquipe, type LecturesTables } from '../../store/equipe';
import { construireSnapshot } from './snapshot';

/** One module table of the copy: the JSON text of each row by id, and their joined text. */
interface TableCopiee {
  readonly lignes: Map<string, string>;
  /** The rows joined by commas; null when a row changed since. */
  texte: string | null;
}

/**
 * The snapshot's JSON text from the small parts read now and the rows' texts: it parses to what
 * `JSON.stringify(construireSnapshot(...))` gives for the same rows, with the same key order.
 */
export function assemblerSnapshot(
  donnees: Omit<DonneesEquipe, 'tables'>,
  profil: ProfilStructure,
  invitationsEnMemoire: readonly Invitation[],
  tables: ReadonlyArray<readonly [string, string]>,
): string {
  const snapshot = construireSnapshot({ ...donnees, tables: {} }, profil, invitationsEnMemoire);
  // Its text without its last two fields, which follow in the same order; the product fields come
  // first, so the text left ends after at least one key.
  const texteTete = JSON.stringify({ ...snapshot, tables: undefined, tombstones: undefined }).slice(0, -1);
  const texteTables = tables.map(([nom, lignes]) => `${JSON.stringify(nom)}:[${lignes}]`).join(',');
  return `${texteTete},"tables":{${texteTables}},"tombstones":${JSON.stringify(snapshot.tombstones)}}`;
}

export interface CopieEquipe {
  /** The complete snapshot as JSON text, as the store holds it now. */
  construire(): Promise<string>;
}

export interface OptionsCopie {
  readonly db: BaseTekvor;
  readonly suivi: SuiviChangements;
  readonly profil: () => ProfilStructure;
  readonly invitationsEnMemoire: () => readonly Invitation[];
}

export function creerCopieEquipe(o: OptionsCopie): CopieEquipe {
  /** The module tables as last built, in module order; null until a first whole read succeeds. */
  let copiees: Map<string, TableCopiee> | null = null;
  /** Builds run one after the other, so that an older read never lands over a newer one. */
  let precedente: Promise<unknown> = Promise.resolve();

  async function construireUneFois(): Promise<string> {
    // The keys are taken before reading: a write committed after this point is in the next build.
    const cles = o.suivi.prendreClesModifiees();
    try {
      const donnees = copiees === null ? await lireDonneesEquipe(o.db) : await lireChangees(cles);
      copiees = mettreAJour(copiees, cles, donnees.tables);
      const textes = [...copiees].map(([nom, table]) => {
        table.texte ??= [...table.lignes.values()].join(',');
        return [nom, table.texte] as const;
      });
      return assemblerSnapshot(donnees, o.profil(), o.invitationsEnMemoire(), textes);
    } catch (e) {
      // The keys taken are gone: only a whole read again can be trusted.
      copiees = null;
      throw e;
    }
  }

  function lireChangees(cles: ReadonlyMap<string, Set<string> | 'toute'>) {
    const lectures: LecturesTables = new Map(
      [...cles].map(([table, ids]) => [table, ids === 'toute' ? 'toute' : [...ids]]),
    );
    return lireDonneesEquipe(o.db, lectures);
  }

  return {
    construire() {
      const build = precedente.then(construireUneFois, construireUneFois);
      precedente = build.catch(() => undefined);
      return build;
    },
  };
}

/**
 * The copied tables after a read: a table read whole is replaced; in a table read by ids, the rows
 * found are put (in place when already there) and the other asked ids dropped (a row deleted, or
 * now a training one).
 */
function mettreAJour(
  avant: Map<string, TableCopiee> | null,
  cles: ReadonlyMap<string, Set<string> | 'toute'>,
  lues: DonneesEquipe['tables'],
): Map<string, TableCopiee> {
  const parId = (lignes: readonly Record<string, unknown>[]) =>
    new Map(lignes.map((l) => [String(l.id), JSON.stringify(l)]));
  if (avant === null) {
    return new Map(
      Object.entries(lues).map(([nom, lignes]) => [nom, { lignes: parId(lignes), texte: null }]),
    );
  }
  for (const [nom, ids] of cles) {
    const table = avant.get(nom);
    const lignes = lues[nom] ?? [];
    if (!table) continue;
    if (ids === 'toute') {
      avant.set(nom, { lignes: parId(lignes), texte: null });
      continue;
    }
    const trouvees = parId(lignes);
    for (const id of ids) if (!trouvees.has(id)) table.lignes.delete(id);
    for (const [id, texte] of trouvees) table.lignes.set(id, texte);
    table.texte = null;
  }
  return avant;
}
