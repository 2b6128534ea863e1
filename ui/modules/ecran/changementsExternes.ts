// Records changed by someone else while a list is open (a collaborator's change applied on the
// principal, a phone's copy refreshed): the root keeps a short log of them, and each open list
// reads again only what changed since it last looked, or everything when that is not known.

export interface ChangementRecent {
  /** The version that brought the change. */
  readonly version: number;
  readonly table: string;
  readonly id: string;
}

export interface ChangementsExternes {
  /** Rises with each batch of changes. */
  readonly version: number;
  /** The latest changes, oldest first; null when the changed records are not known. */
  readonly recents: readonly ChangementRecent[] | null;
  /** Every change of this version and later is in `recents` (older ones may have been dropped). */
  readonly completDepuis: number;
}

/** How many changes the log keeps; a list further behind reads everything again. */
export const TAILLE_JOURNAL_CHANGEMENTS = 500;

export const AUCUN_CHANGEMENT: ChangementsExternes = Object.freeze({
  version: 0,
  recents: [],
  completDepuis: 1,
});

/** The log after one batch of changes; an empty batch changes nothing. */
export function ajouterChangements(
  c: ChangementsExternes,
  lot: readonly { readonly table: string; readonly id: string }[],
): ChangementsExternes {
  if (lot.length === 0) return c;
  const version = c.version + 1;
  const tous = [...(c.recents ?? []), ...lot.map((x) => ({ version, table: x.table, id: x.id }))];
  const garde = tous.slice(-TAILLE_JOURNAL_CHANGEMENTS);
  const perdu = tous.length - garde.length;
  return {
    version,
    recents: garde,
    completDepuis: perdu > 0 ? tous[perdu - 1].version + 1 : c.completDepuis,
  };
}

/** Changes whose records are not known: every open list reads everything again. */
export const changementsInconnus = (version: number): ChangementsExternes => ({
  version,
  recents: null,
  completDepuis: version + 1,
});

/**
 * What the list of `table`, up to date at version `lue`, must read again: the ids changed since,
 * or 'tout' when some of them are not known.
 */
export function aRelire(c: ChangementsExternes, table: string, lue: number): readonly string[] | 'tout' {
  if (c.version === lue) return [];
  if (c.recents === null || lue + 1 < c.completDepuis) return 'tout';
  const ids = new Set<string>();
  for (const r of c.recents) if (r.version > lue && r.table === table) ids.add(r.id);
  return [...ids];
}
