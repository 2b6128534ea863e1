// What the ticket's record view knows of its device: the other tickets with the same serial
// number, the guarantee returns pointing to it and, for a return, the ticket it returns under.
// Read again whenever a ticket changes anywhere (this window, a phone, an import).
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Enregistrement } from '../../../domain/definition';
import { messageErreur } from '../../../domain/erreurs';
import {
  autresTicketsAppareil,
  CLE_NUMERO_SERIE,
  CLE_TICKET_ORIGINE,
  normaliserSerie,
  origineDuTicket,
  retoursDuTicket,
  TABLE_TICKETS,
} from '../../../domain/liens/appareil';
import type { AccesDonnees } from '../../../donnees/acces';
import { useChangements } from '../../../donnees/ContexteDonnees';

export interface HistoriqueAppareil {
  readonly appareil: readonly Enregistrement[];
  readonly retours: readonly Enregistrement[];
  /** The first ticket of a return; null when it is gone, undefined for a ticket that is no return. */
  readonly origine: Enregistrement | null | undefined;
}

const VIDE: HistoriqueAppareil = { appareil: [], retours: [], origine: undefined };

async function lireUn(acces: AccesDonnees, id: string): Promise<Enregistrement | null> {
  if (acces.lireParIds) return (await acces.lireParIds(TABLE_TICKETS, [id])).trouves[0] ?? null;
  return (await acces.lireLies(TABLE_TICKETS, 'id', id))[0] ?? null;
}

/** Everything the section shows for one ticket, in one go. */
export async function lireHistoriqueAppareil(
  acces: AccesDonnees,
  ticket: Enregistrement,
): Promise<HistoriqueAppareil> {
  const serie = normaliserSerie(ticket[CLE_NUMERO_SERIE]);
  const origine = origineDuTicket(ticket);
  const [memeSerie, pointant, premier] = await Promise.all([
    serie === '' ? [] : acces.lireLies(TABLE_TICKETS, CLE_NUMERO_SERIE, serie),
    acces.lireLies(TABLE_TICKETS, CLE_TICKET_ORIGINE, String(ticket.id ?? '')),
    origine === '' ? undefined : lireUn(acces, origine),
  ]);
  return {
    appareil: autresTicketsAppareil(ticket, memeSerie),
    retours: retoursDuTicket(ticket, pointant),
    origine: premier,
  };
}

export function useHistoriqueAppareil(
  acces: AccesDonnees,
  ticket: Enregistrement,
  signaler: (message: string) => void,
): HistoriqueAppareil {
  const [etat, setEtat] = useState<{ pour: Enregistrement; historique: HistoriqueAppareil } | null>(null);

  const courant = useRef(ticket);
  courant.current = ticket;

  const charger = useCallback(() => {
    lireHistoriqueAppareil(acces, ticket).then(
      // A reading that ends after the view moved to another ticket is dropped.
      (historique) => {
        if (courant.current === ticket) setEtat({ pour: ticket, historique });
      },
      (e) => signaler(`Lecture de l'historique de l'appareil impossible : ${messageErreur(e)}`),
    );
  }, [acces, ticket, signaler]);

  useEffect(charger, [charger]);
  useChangements(acces, [TABLE_TICKETS], charger);

  // Until the ticket's own reading arrives, another ticket's history is never shown.
  return etat && etat.pour === ticket ? etat.historique : VIDE;
}
