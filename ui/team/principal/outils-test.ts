// Helpers shared by the team copy's tests: a snapshot made comparable whatever the row order, a
// small model of the team server's copy as the host lays the pushes over it, and a seeded
// generator for random sequences of writes.
import type { Snapshot } from './snapshot';

type Ligne = Record<string, unknown>;

/** A snapshot with each table's rows in id order, since row order is not part of the copy. */
export function parId(texte: string): Snapshot {
  const s = JSON.parse(texte) as Snapshot;
  for (const lignes of Object.values(s.tables)) lignes.sort((a, b) => (String(a.id) < String(b.id) ? -1 : 1));
  return s;
}

/**
 * The host's side of the pushes: a complete copy replaces everything; changed rows replace the
 * small parts whole, put each row by id and drop the ids gone, and are refused while no complete
 * copy was received, as the host refuses them.
 */
export function modeleHote() {
  let petites: Record<string, unknown> = {};
  let tables: Map<string, Map<string, Ligne>> | null = null;
  const parIdentifiant = (lignes: Ligne[]) => new Map(lignes.map((l) => [String(l.id), l]));

  return {
    complet(json: string) {
      const { tables: recues, ...reste } = JSON.parse(json) as Snapshot;
      petites = reste;
      tables = new Map(Object.entries(recues).map(([nom, lignes]) => [nom, parIdentifiant(lignes)]));
    },
    lignes(json: string) {
      if (tables === null) throw new Error('Copie complète requise : aucune copie complète reçue.');
      const {
        tables: recues,
        supprimes,
        ...reste
      } = JSON.parse(json) as Snapshot & {
        supprimes: Record<string, string[]>;
      };
      petites = reste;
      for (const [nom, lignes] of Object.entries(recues)) {
        const table = tables.get(nom) ?? new Map<string, Ligne>();
        tables.set(nom, table);
        for (const l of lignes) table.set(String(l.id), l);
      }
      for (const [nom, ids] of Object.entries(supprimes)) for (const id of ids) tables.get(nom)?.delete(id);
    },
    /** The host lost its copy (a restart): changed rows are refused until a complete copy. */
    oublier() {
      tables = null;
    },
    /** The copy the phones would be served, comparable with `parId` of a complete text. */
    etat(): Snapshot | null {
      if (tables === null) return null;
      return parId(
        JSON.stringify({
          ...petites,
          tables: Object.fromEntries([...tables].map(([nom, lignes]) => [nom, [...lignes.values()]])),
        }),
      );
    },
  };
}

/** A small seeded generator, so that a failing sequence can be replayed. */
export function generateur(graine: number) {
  let etat = graine;
  const suivant = () => {
    etat = (etat * 1103515245 + 12345) % 2 ** 31;
    return etat / 2 ** 31;
  };
  return {
    entier: (n: number) => Math.floor(suivant() * n),
    choisir: <T>(v: readonly T[]) => v[Math.floor(suivant() * v.length)],
  };
}
