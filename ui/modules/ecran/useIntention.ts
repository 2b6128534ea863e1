// Carries out what another screen asked this module screen to show on arrival: a new record with
// values given, one record's view (read by id; a record gone says so and leaves the list), or the
// list under a filter.
import { useEffect, useRef } from 'react';
import type { Enregistrement } from '../../domain/definition';
import { messageErreur } from '../../domain/erreurs';
import type { AccesDonnees } from '../../donnees/acces';
import type { FiltreListe } from '../../domain/tableauDeBord/filtres';
import type { Intention } from './intention';

export const MESSAGE_FICHE_INTROUVABLE = "Cette fiche n'existe plus : elle a peut-être été supprimée.";

async function lireUne(acces: AccesDonnees, table: string, id: string): Promise<Enregistrement | null> {
  if (acces.lireParIds) return (await acces.lireParIds(table, [id])).trouves[0] ?? null;
  return (await acces.lire(table)).find((e) => String(e.id) === id) ?? null;
}

export function useIntention(o: {
  readonly intention: Intention | null | undefined;
  readonly acces: AccesDonnees;
  readonly table: string;
  readonly ouvrirNouveau: (valeurs: Readonly<Record<string, unknown>>) => void;
  readonly ouvrirFiche: (e: Enregistrement) => void;
  readonly filtrer: (filtre: FiltreListe) => void;
  readonly signaler: (message: string) => void;
  readonly traitee: (() => void) | undefined;
}) {
  // The latest callbacks, so that only a new intention runs the effect.
  const courant = useRef(o);
  courant.current = o;
  // The read of a record view ends after the root forgot the intention; only leaving drops it.
  const monte = useRef(true);
  useEffect(() => {
    monte.current = true;
    return () => {
      monte.current = false;
    };
  }, []);
  const { intention } = o;
  useEffect(() => {
    if (!intention) return;
    const { acces, table, ouvrirNouveau, signaler, traitee } = courant.current;
    traitee?.();
    if (intention.type === 'nouveau') return ouvrirNouveau(intention.valeurs);
    if (intention.type === 'filtre') return courant.current.filtrer(intention.filtre);
    lireUne(acces, table, intention.id).then(
      (e) => {
        if (!monte.current) return;
        if (e) courant.current.ouvrirFiche(e);
        else signaler(MESSAGE_FICHE_INTROUVABLE);
      },
      (e) => monte.current && signaler(`Lecture des données impossible : ${messageErreur(e)}`),
    );
  }, [intention]);
}
