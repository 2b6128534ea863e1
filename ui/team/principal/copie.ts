// The team server's copy of the data as JSON text, kept up to date at low cost: the first build
// reads everything; later ones re-read only the module rows written since (the store reports
// their keys), re-use the JSON text of every other row, and re-read the accounts, invitations and
// tombstones, which are small. With tens of thousands of records a change then costs a few rows
// and one join of texts instead of a full read and a full JSON.stringify.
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

/** The JSON text of each row of one module table, by id. */
type LignesCopiees = Map<string, string>;

/**
 * The snapshot's JSON text from the small parts read now and each table's row texts (by id), in
 * one join: one copy of the rows' text, the big cost here. It parses to what
 * `JSON.stringify(construireSnapshot(...))` gives for the same rows, with the same key order.
 */
export function assemblerSnapshot(
  donnees: Omit<DonneesEquipe, 'tables'>,
  profil: ProfilStructure,
  invitationsEnMemoire: readonly Invitation[],
  tables: ReadonlyMap<string, ReadonlyMap<string, string>>,
): string {
  const snapshot = construireSnapshot({ ...donnees, tables: {} }, profil, invitationsEnMemoire);
  // Its text without its last two fields, which follow in the same order; the product fields come
  // first, so the text left ends after at least one key.
  const tete = JSON.stringify({ ...snapshot, tables: undefined, tombstones: undefined }).slice(0, -1);
  const morceaux = [tete, ',"tables":{'];
  let premiereTable = true;
  for (const [nom, lignes] of tables) {
    morceaux.push(premiereTable ? '' : ',', JSON.stringify(nom), ':[');
    premiereTable = false;
    let premiereLigne = true;
    for (const ligne of lignes.values()) {
      morceaux.push(premiereLigne ? '' : ',', ligne);
      premiereLigne = false;
    }
    morceaux.push(']');
  }
  morceaux.push('},"tombstones":', JSON.stringify(snapshot.tombstones), '}');
  return morceaux.join('');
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
  let copiees: Map<string, LignesCopiees> | null = null;
  /** Builds run one after the other, so that an older read never lands over a newer one. */
  let precedente: Promise<unknown> = Promise.resolve();

  async function construireUneFois(): Promise<string> {
    // The keys are taken before reading: a write committed after this point is in the next build.
    const cles = o.suivi.prendreClesModifiees();
    try {
      if (copiees === null) {
        const donnees = await lireDonneesEquipe(o.db);
        copiees = new Map(Object.entries(donnees.tables).map(([nom, lignes]) => [nom, parId(lignes)]));
        return assemblerSnapshot(donnees, o.profil(), o.invitationsEnMemoire(), copiees);
      }
      const lectures: LecturesTables = new Map(
        [...cles].map(([table, ids]) => [table, ids === 'toute' ? 'toute' : [...ids]]),
      );
      const donnees = await lireDonneesEquipe(o.db, lectures);
      mettreAJour(copiees, cles, donnees.tables);
      return assemblerSnapshot(donnees, o.profil(), o.invitationsEnMemoire(), copiees);
    } catch (e) {
      // The keys taken are gone: only a whole read again can be trusted.
      copiees = null;
      throw e;
    }
  }

  return {
    construire() {
      const build = precedente.then(construireUneFois, construireUneFois);
      precedente = build.catch(() => undefined);
      return build;
    },
  };
}

const parId = (lignes: readonly Record<string, unknown>[]): LignesCopiees =>
  new Map(lignes.map((l) => [String(l.id), JSON.stringify(l)]));

/**
 * Lays a read over the copied tables: a table read whole is replaced; in a table read by ids, the
 * rows found are put (in place when already there) and the other asked ids dropped (a row
 * deleted, or now a training one).
 */
function mettreAJour(
  copiees: Map<string, LignesCopiees>,
  cles: ReadonlyMap<string, Set<string> | 'toute'>,
  lues: DonneesEquipe['tables'],
): void {
  for (const [nom, ids] of cles) {
    const lignes = lues[nom] ?? [];
    if (ids === 'toute') {
      copiees.set(nom, parId(lignes));
      continue;
    }
    // Every module table is in the copy from its first build on; the store reports no other.
    const table = copiees.get(nom);
    if (!table) continue;
    const trouvees = parId(lignes);
    for (const id of ids) if (!trouvees.has(id)) table.delete(id);
    for (const [id, texte] of trouvees) table.set(id, texte);
  }
}
