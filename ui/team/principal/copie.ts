// The team server's copy of the data as JSON text, kept up to date at low cost: the first build
// reads everything; later ones re-read only the module rows written since (the store reports
// their keys), re-use the JSON text of every other row, and re-read the accounts, invitations and
// tombstones, which are small. With tens of thousands of records a change then costs a few rows
// and one join of texts instead of a full read and a full JSON.stringify.
//
// Rows keep the order in which they entered the copy: primary-key order after a whole read, then
// newcomers at the end; an updated row keeps its place. Nothing depends on that order: the team
// server finds rows by id, and phones sort their lists themselves.
//
// Each build also gives the rows written since the previous build, with the ids gone, so that
// the server can be handed those alone instead of the whole copy.
import type { Invitation } from '../../domain/invitation';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { SuiviChangements } from '../../store/changements';
import type { BaseTekvor } from '../../store/db';
import { lireDonneesEquipe, type DonneesEquipe, type LecturesTables } from '../../store/equipe';
import { construireSnapshot } from './snapshot';

/** The JSON text of each row of one module table, by id. */
type LignesCopiees = Map<string, string>;

/** The JSON text of a snapshot's small parts: its head up to the tables, and its tombstones. */
function petitesParties(
  donnees: Omit<DonneesEquipe, 'tables'>,
  profil: ProfilStructure,
  invitationsEnMemoire: readonly Invitation[],
): { tete: string; tombstones: string } {
  const snapshot = construireSnapshot({ ...donnees, tables: {} }, profil, invitationsEnMemoire);
  // Its text without its last two fields, which follow in the same order; the product fields come
  // first, so the text left ends after at least one key.
  const tete = JSON.stringify({ ...snapshot, tables: undefined, tombstones: undefined }).slice(0, -1);
  return { tete, tombstones: JSON.stringify(snapshot.tombstones) };
}

/** `"<nom>":[<texts>]` for each entry, comma-separated, into `morceaux`. */
function ajouterListes(morceaux: string[], listes: Iterable<readonly [string, Iterable<string>]>): void {
  let premiereTable = true;
  for (const [nom, textes] of listes) {
    morceaux.push(premiereTable ? '' : ',', JSON.stringify(nom), ':[');
    premiereTable = false;
    let premier = true;
    for (const texte of textes) {
      morceaux.push(premier ? '' : ',', texte);
      premier = false;
    }
    morceaux.push(']');
  }
}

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
  const { tete, tombstones } = petitesParties(donnees, profil, invitationsEnMemoire);
  const morceaux = [tete, ',"tables":{'];
  ajouterListes(
    morceaux,
    [...tables].map(([nom, lignes]) => [nom, lignes.values()] as const),
  );
  morceaux.push('},"tombstones":', tombstones, '}');
  return morceaux.join('');
}

/** The rows of one table that changed since the previous build. */
interface ChangementsTable {
  /** JSON texts of the rows written (new or updated). */
  readonly lignes: string[];
  /** Ids of the rows gone from the copy: deleted, or now training ones. */
  readonly supprimes: string[];
}

/**
 * The partial copy's JSON text: the small parts whole, as in the snapshot; `tables` holds only the
 * rows written since the previous build, and `supprimes` the ids gone from each table.
 */
function assemblerLignes(
  donnees: Omit<DonneesEquipe, 'tables'>,
  profil: ProfilStructure,
  invitationsEnMemoire: readonly Invitation[],
  changements: ReadonlyMap<string, ChangementsTable>,
): string {
  const { tete, tombstones } = petitesParties(donnees, profil, invitationsEnMemoire);
  const morceaux = [tete, ',"tables":{'];
  ajouterListes(
    morceaux,
    [...changements].map(([nom, c]) => [nom, c.lignes] as const),
  );
  morceaux.push('},"supprimes":{');
  ajouterListes(
    morceaux,
    [...changements].map(([nom, c]) => [nom, c.supprimes.map((id) => JSON.stringify(id))] as const),
  );
  morceaux.push('},"tombstones":', tombstones, '}');
  return morceaux.join('');
}

/** One build of the copy. */
export interface CopieConstruite {
  /**
   * The complete snapshot as JSON text, as the store stood at this build. Joined on demand (the
   * big cost); it must be asked before the next build starts, which would change the rows it joins.
   */
  complet(): string;
  /**
   * Only what changed since the previous build, as `maj_lignes_snapshot_wifi` takes it; null when
   * the complete text alone can say it: the first build, or a table read whole again.
   */
  readonly lignes: string | null;
}

export interface CopieEquipe {
  construire(): Promise<CopieConstruite>;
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
  /** Number of the latest build started: an older build's complete text can no longer be joined. */
  let derniere = 0;

  async function construireUneFois(): Promise<CopieConstruite> {
    const numero = ++derniere;
    // The keys are taken before reading: a write committed after this point is in the next build.
    const cles = o.suivi.prendreClesModifiees();
    try {
      const premiere = copiees === null;
      const lectures: LecturesTables | undefined = premiere
        ? undefined
        : new Map([...cles].map(([table, ids]) => [table, ids === 'toute' ? 'toute' : [...ids]]));
      const donnees = await lireDonneesEquipe(o.db, lectures);
      const profil = o.profil();
      const invitations = o.invitationsEnMemoire();
      let changements: Map<string, ChangementsTable> | null = null;
      if (copiees === null) {
        copiees = new Map(Object.entries(donnees.tables).map(([nom, lignes]) => [nom, parId(lignes)]));
      } else {
        changements = mettreAJour(copiees, cles, donnees.tables);
      }
      const tables = copiees;
      return {
        complet() {
          if (numero !== derniere)
            throw new Error('Copie dépassée : une construction plus récente a commencé.');
          return assemblerSnapshot(donnees, profil, invitations, tables);
        },
        lignes: changements && assemblerLignes(donnees, profil, invitations, changements),
      };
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
 * deleted, or now a training one). Returns what changed by table, or null when a table was read
 * whole (its changes are not known row by row).
 */
function mettreAJour(
  copiees: Map<string, LignesCopiees>,
  cles: ReadonlyMap<string, Set<string> | 'toute'>,
  lues: DonneesEquipe['tables'],
): Map<string, ChangementsTable> | null {
  let changements: Map<string, ChangementsTable> | null = new Map();
  for (const [nom, ids] of cles) {
    const lignes = lues[nom] ?? [];
    if (ids === 'toute') {
      copiees.set(nom, parId(lignes));
      changements = null;
      continue;
    }
    // Every module table is in the copy from its first build on; the store reports no other.
    const table = copiees.get(nom);
    if (!table) continue;
    const trouvees = parId(lignes);
    const supprimes: string[] = [];
    for (const id of ids) {
      if (trouvees.has(id)) continue;
      table.delete(id);
      supprimes.push(id);
    }
    for (const [id, texte] of trouvees) table.set(id, texte);
    changements?.set(nom, { lignes: [...trouvees.values()], supprimes });
  }
  return changements;
}
