// The records the home screen counts, kept current from the change feed: the tickets and the
// articles whole, the cash operations of today only (read through their date's index). A change
// re-reads only the ids it names; a change of unknown extent re-reads that one table. Each table's
// figures are worked out again only when that table changed.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Enregistrement } from '../../domain/definition';
import { dateDuJour } from '../../domain/dates';
import { messageErreur } from '../../domain/erreurs';
import { calculerAttente, calculerCreances } from '../../domain/tableauDeBord/attente';
import { calculerCaisseDuJour } from '../../domain/tableauDeBord/caisse';
import { calculerStockBas } from '../../domain/tableauDeBord/stock';
import type { AccesDonnees, ChangementsDonnees } from '../../donnees/acces';
import { useChangements } from '../../donnees/ContexteDonnees';
import { appliquerLecture, parId, type ParId } from './etatTables';

export const TABLE_TICKETS = 'interventions_it';
export const TABLE_ARTICLES = 'stocks_materiel';
export const TABLE_CAISSE = 'caisse_it';
const TABLES = [TABLE_TICKETS, TABLE_ARTICLES, TABLE_CAISSE];

/** How often the day is looked at again, so that the figures move on at midnight. */
const INTERVALLE_JOUR_MS = 60_000;

interface Etat {
  readonly tickets: ParId | null;
  readonly articles: ParId | null;
  /** Today's operations, for the day in `jour`. */
  readonly caisse: ParId | null;
}

export function useTableauDeBord(o: {
  readonly acces: AccesDonnees;
  readonly maintenant: () => Date;
  readonly ordreModes: readonly string[];
}) {
  const { acces, maintenant, ordreModes } = o;
  // The moment the day on show began to be shown: it changes only when the day does.
  const [instantJour, setInstantJour] = useState(maintenant);
  const jour = dateDuJour(instantJour);
  const [etat, setEtat] = useState<Etat>({ tickets: null, articles: null, caisse: null });
  const [erreur, setErreur] = useState<string | null>(null);
  // The day the cash reads are for, so that a read finished after midnight is not laid over the new day.
  const jourCourant = useRef(jour);
  jourCourant.current = jour;

  const signaler = useCallback(
    (e: unknown) => setErreur(`Lecture des données impossible : ${messageErreur(e)}`),
    [],
  );

  const lireTable = useCallback(
    async (table: string): Promise<ParId> => {
      if (table === TABLE_CAISSE)
        return parId(await acces.lireLies(TABLE_CAISSE, 'date_operation', jourCourant.current));
      return parId(await acces.lire(table));
    },
    [acces],
  );

  const poser = useCallback((table: string, f: (actuel: ParId | null) => ParId) => {
    setEtat((e) =>
      table === TABLE_TICKETS
        ? { ...e, tickets: f(e.tickets) }
        : table === TABLE_ARTICLES
          ? { ...e, articles: f(e.articles) }
          : { ...e, caisse: f(e.caisse) },
    );
  }, []);

  const relire = useCallback(
    (table: string) => {
      const jourLu = jourCourant.current;
      lireTable(table).then((lus) => {
        if (table === TABLE_CAISSE && jourLu !== jourCourant.current) return;
        poser(table, () => lus);
      }, signaler);
    },
    [lireTable, poser, signaler],
  );

  // The first reads, the three tables side by side; the cash again when the day changes.
  useEffect(() => {
    relire(TABLE_TICKETS);
    relire(TABLE_ARTICLES);
  }, [relire]);
  useEffect(() => {
    relire(TABLE_CAISSE);
  }, [relire, jour]);
  useEffect(() => {
    const minuterie = setInterval(() => {
      const n = maintenant();
      setInstantJour((avant) => (dateDuJour(avant) === dateDuJour(n) ? avant : n));
    }, INTERVALLE_JOUR_MS);
    return () => clearInterval(minuterie);
  }, [maintenant]);

  useChangements(acces, TABLES, (changements: ChangementsDonnees) => {
    for (const [table, ids] of changements) {
      if (ids === 'toute' || !acces.lireParIds) {
        relire(table);
        continue;
      }
      const jourLu = jourCourant.current;
      acces.lireParIds(table, [...ids]).then(({ trouves, absents }) => {
        if (table === TABLE_CAISSE && jourLu !== jourCourant.current) return;
        const garder =
          table === TABLE_CAISSE ? (e: Enregistrement) => e.date_operation === jourLu : undefined;
        poser(table, (actuel) => appliquerLecture(actuel ?? new Map(), trouves, absents, garder));
      }, signaler);
    }
  });

  // The figures of each table, worked out again only when its records changed.
  const { tickets, articles, caisse } = etat;
  // The waiting days count from the day on show; `jour` moves them on at midnight.
  const attente = useMemo(
    () => (tickets ? calculerAttente(tickets.values(), instantJour) : null),
    [tickets, instantJour],
  );
  const creances = useMemo(
    () => (tickets ? calculerCreances(tickets.values(), instantJour) : null),
    [tickets, instantJour],
  );
  const stockBas = useMemo(() => (articles ? calculerStockBas(articles.values()) : null), [articles]);
  const caisseDuJour = useMemo(
    () => (caisse ? calculerCaisseDuJour(caisse.values(), jour, ordreModes) : null),
    [caisse, jour, ordreModes],
  );

  return { jour, tickets, articles, attente, creances, stockBas, caisseDuJour, erreur };
}
