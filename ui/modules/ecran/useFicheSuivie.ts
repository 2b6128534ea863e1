// The record on show in the record view, kept current: when the change feed names it (a phone's
// change, another screen's), it is read again; when it is gone, the view says so and offers no
// write on it.
import { useEffect, useState } from 'react';
import type { Enregistrement } from '../../domain/definition';
import type { AccesDonnees } from '../../donnees/acces';
import { useChangements } from '../../donnees/ContexteDonnees';
import { messageErreur } from '../../domain/erreurs';

export const MESSAGE_FICHE_SUPPRIMEE = "Cette fiche a été supprimée ailleurs : elle n'est plus enregistrée.";

interface Suivi {
  /** The record read again after a change, for the record it was read for. */
  readonly pour: Enregistrement | null;
  readonly actuelle: Enregistrement | null;
  readonly supprimee: boolean;
}

async function relire(acces: AccesDonnees, table: string, id: string) {
  if (acces.lireParIds) {
    const { trouves } = await acces.lireParIds(table, [id]);
    return trouves[0] ?? null;
  }
  return (await acces.lire(table)).find((e) => e.id === id) ?? null;
}

export function useFicheSuivie(o: {
  acces: AccesDonnees;
  table: string;
  /** The record opened (or saved) last; null without a record view. */
  fiche: Enregistrement | null;
  signaler: (message: string) => void;
}) {
  const { acces, table, fiche, signaler } = o;
  const [suivi, setSuivi] = useState<Suivi>({ pour: null, actuelle: null, supprimee: false });
  const id = fiche ? String(fiche.id) : null;

  // A record opened or saved here starts from what the screen holds.
  useEffect(() => setSuivi({ pour: fiche, actuelle: null, supprimee: false }), [fiche]);

  useChangements(
    acces,
    [table],
    () => {
      if (id === null) return;
      const pour = fiche;
      relire(acces, table, id).then(
        // A record gone keeps its last reading on show, so that the user still sees what it was.
        (lue) =>
          setSuivi((s) =>
            s.pour !== pour ? s : { pour, actuelle: lue ?? s.actuelle, supprimee: lue === null },
          ),
        (e) => signaler(`Lecture des données impossible : ${messageErreur(e)}`),
      );
    },
    id === null ? undefined : [id],
    id !== null,
  );

  const aJour = suivi.pour === fiche;
  return {
    actuelle: aJour ? suivi.actuelle : null,
    supprimee: aJour && suivi.supprimee,
  };
}
