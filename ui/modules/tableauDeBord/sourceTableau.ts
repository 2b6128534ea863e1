// The records the home screen counts (`selection.ts`: open or owing tickets, articles running
// low, the cash operations of one day), held for the device's records access beyond one visit of
// the home screen, by table and id. While home is on show a change re-reads the ids it names at
// once, and a record no longer selected leaves; while it is not, the ids are only noted, and read
// when home shows again — so coming back home reads what changed meanwhile, never every table
// again. One source at a time: a new access (another account, training mode) closes the previous
// one.
import { messageErreur } from '../../domain/erreurs';
import type { AccesDonnees, ChangementsDonnees } from '../../donnees/acces';
import { appliquerLecture, parId, type ParId } from './etatTables';
import {
  filtresTable,
  lireSelection,
  retenu,
  TABLE_ARTICLES,
  TABLE_CAISSE,
  TABLE_TICKETS,
} from './selection';

export { TABLE_ARTICLES, TABLE_CAISSE, TABLE_TICKETS };
const TABLES = [TABLE_TICKETS, TABLE_ARTICLES, TABLE_CAISSE] as const;

/** Beyond this many ids noted for one table, coming back reads the table whole. */
const IDS_NOTES_MAX = 1000;

export interface EtatSource {
  readonly tickets: ParId | null;
  readonly articles: ParId | null;
  /** The operations of `jourCaisse`. */
  readonly caisse: ParId | null;
  readonly jourCaisse: string | null;
  readonly erreur: string | null;
}

export interface SourceTableau {
  readonly acces: AccesDonnees;
  readonly lire: () => EtatSource;
  readonly abonner: (ecouteur: () => void) => () => void;
  /** Home is on show for `jour`: brings every table up to date, then follows changes at once. */
  readonly activer: (jour: string) => void;
  readonly desactiver: () => void;
  readonly fermer: () => void;
}

type Notes = Map<string, Set<string> | 'toute'>;

function creerSource(acces: AccesDonnees): SourceTableau {
  let etat: EtatSource = { tickets: null, articles: null, caisse: null, jourCaisse: null, erreur: null };
  const ecouteurs = new Set<() => void>();
  let actif = false;
  const notes: Notes = new Map();
  // Tables being read whole, so that home shown twice meanwhile does not read them twice.
  const enLecture = new Set<string>();

  function changer(suite: Partial<EtatSource>) {
    etat = { ...etat, ...suite };
    for (const e of ecouteurs) e();
  }
  const signaler = (e: unknown) =>
    changer({ erreur: `Lecture des données impossible : ${messageErreur(e)}` });

  function poser(table: string, f: (actuel: ParId | null) => ParId) {
    if (table === TABLE_TICKETS) changer({ tickets: f(etat.tickets) });
    else if (table === TABLE_ARTICLES) changer({ articles: f(etat.articles) });
    else changer({ caisse: f(etat.caisse) });
  }

  function relireTable(table: string) {
    const jour = etat.jourCaisse;
    if (jour === null) return;
    const lire = () => lireSelection(acces, table, filtresTable(table, jour));
    if (table === TABLE_CAISSE) {
      lire().then((lus) => {
        if (etat.jourCaisse === jour) poser(table, () => parId(lus));
      }, signaler);
      return;
    }
    if (enLecture.has(table)) return;
    enLecture.add(table);
    lire()
      .then((lus) => poser(table, () => parId(lus)), signaler)
      .finally(() => enLecture.delete(table));
  }

  function relireIds(table: string, ids: readonly string[]) {
    if (!acces.lireParIds) return relireTable(table);
    const jour = etat.jourCaisse;
    if (jour === null) return;
    acces.lireParIds(table, ids).then(({ trouves, absents }) => {
      if (table === TABLE_CAISSE && etat.jourCaisse !== jour) return;
      const filtres = filtresTable(table, jour);
      poser(table, (a) => appliquerLecture(a ?? new Map(), trouves, absents, (e) => retenu(filtres, e)));
    }, signaler);
  }

  function noter(table: string, ids: ReadonlySet<string> | 'toute') {
    const avant = notes.get(table);
    if (avant === 'toute') return;
    if (ids === 'toute') return void notes.set(table, 'toute');
    const tous = new Set([...(avant ?? []), ...ids]);
    notes.set(table, tous.size > IDS_NOTES_MAX ? 'toute' : tous);
  }

  const desabonner = acces.surChangements(TABLES, (changements: ChangementsDonnees) => {
    for (const [table, ids] of changements) {
      if (!actif) noter(table, ids);
      else if (ids === 'toute') relireTable(table);
      else relireIds(table, [...ids]);
    }
  });

  return {
    acces,
    lire: () => etat,
    abonner(ecouteur) {
      ecouteurs.add(ecouteur);
      return () => ecouteurs.delete(ecouteur);
    },
    activer(jour) {
      actif = true;
      if (etat.jourCaisse !== jour) {
        changer({ jourCaisse: jour, caisse: null });
        notes.delete(TABLE_CAISSE);
        relireTable(TABLE_CAISSE);
      }
      for (const table of [TABLE_TICKETS, TABLE_ARTICLES]) {
        const lue = table === TABLE_TICKETS ? etat.tickets : etat.articles;
        if (lue === null) {
          notes.delete(table);
          relireTable(table);
        }
      }
      for (const [table, ids] of notes) {
        if (ids === 'toute') relireTable(table);
        else relireIds(table, [...ids]);
      }
      notes.clear();
    },
    desactiver() {
      actif = false;
    },
    fermer() {
      actif = false;
      desabonner();
      ecouteurs.clear();
    },
  };
}

let courante: SourceTableau | null = null;

/** The source of this access, the previous one closed when the access changed. */
export function sourceTableau(acces: AccesDonnees): SourceTableau {
  if (courante?.acces === acces) return courante;
  courante?.fermer();
  courante = creerSource(acces);
  return courante;
}
