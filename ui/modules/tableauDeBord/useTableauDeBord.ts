// The home screen's figures over the device's dashboard source (`sourceTableau.ts`): each table's
// figures are worked out again only when that table's records changed, and the waiting days and
// today's cash move on at midnight.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { dateDuJour } from '../../domain/dates';
import { calculerAttente, calculerCreances } from '../../domain/tableauDeBord/attente';
import { calculerCaisseDuJour } from '../../domain/tableauDeBord/caisse';
import { calculerStockBas } from '../../domain/tableauDeBord/stock';
import type { AccesDonnees } from '../../donnees/acces';
import { memoCalcul } from './memoCalcul';
import type { ParId } from './etatTables';
import { sourceTableau } from './sourceTableau';

// Kept across visits of home: the same records and day give the very same figures.
const midiDu = (jour: string) => {
  const [j, m, a] = jour.split('/').map(Number);
  return new Date(a, m - 1, j, 12);
};
const attenteDe = memoCalcul((t: ParId, jour: string) => calculerAttente(t.values(), midiDu(jour)));
const creancesDe = memoCalcul((t: ParId, jour: string) => calculerCreances(t.values(), midiDu(jour)));
const stockBasDe = memoCalcul((a: ParId) => calculerStockBas(a.values()));
const caisseDe = memoCalcul((c: ParId, jour: string, modes: readonly string[]) =>
  calculerCaisseDuJour(c.values(), jour, modes),
);

/** How often the day is looked at again, so that the figures move on at midnight. */
const INTERVALLE_JOUR_MS = 60_000;

export function useTableauDeBord(o: {
  readonly acces: AccesDonnees;
  readonly maintenant: () => Date;
  readonly ordreModes: readonly string[];
}) {
  const { acces, maintenant, ordreModes } = o;
  // The moment the day on show began to be shown: it changes only when the day does.
  const [instantJour, setInstantJour] = useState(maintenant);
  const jour = dateDuJour(instantJour);
  useEffect(() => {
    const minuterie = setInterval(() => {
      const n = maintenant();
      setInstantJour((avant) => (dateDuJour(avant) === dateDuJour(n) ? avant : n));
    }, INTERVALLE_JOUR_MS);
    return () => clearInterval(minuterie);
  }, [maintenant]);

  const source = useMemo(() => sourceTableau(acces), [acces]);
  const etat = useSyncExternalStore(source.abonner, source.lire);
  useEffect(() => {
    source.activer(jour);
    return () => source.desactiver();
  }, [source, jour]);

  const { tickets, articles } = etat;
  const caisse = etat.jourCaisse === jour ? etat.caisse : null;
  // Keyed by the day's text: the hour within the day changes no figure.
  const attente = tickets ? attenteDe(tickets, jour) : null;
  const creances = tickets ? creancesDe(tickets, jour) : null;
  const stockBas = articles ? stockBasDe(articles) : null;
  const caisseDuJour = caisse ? caisseDe(caisse, jour, ordreModes) : null;

  return { jour, tickets, articles, attente, creances, stockBas, caisseDuJour, erreur: etat.erreur };
}
