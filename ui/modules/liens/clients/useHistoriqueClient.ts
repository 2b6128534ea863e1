// A client's tickets as the record view shows them: read by link and by name through the store's
// indexes, read again whenever a ticket changes (here, in another window or on a phone).
import { useEffect, useRef, useState } from 'react';
import type { Enregistrement } from '../../../domain/definition';
import { messageErreur } from '../../../domain/erreurs';
import { TABLE_TICKETS } from '../../../domain/liens/fusionClients';
import { historiqueClient, type HistoriqueClient } from '../../../domain/liens/historiqueClient';
import type { AccesDonnees } from '../../../donnees/acces';
import { useChangements, useDonnees } from '../../../donnees/ContexteDonnees';

/** The tickets of a client, by link and by exact name (either may hold other clients' tickets). */
export async function lireTicketsClient(
  acces: AccesDonnees,
  client: Enregistrement,
): Promise<Enregistrement[]> {
  const nom = String(client.nom_complet ?? '').trim();
  const [lies, parNom] = await Promise.all([
    acces.lireLies(TABLE_TICKETS, 'client_id', String(client.id)),
    nom === '' ? Promise.resolve([]) : acces.lireLies(TABLE_TICKETS, 'nom_client', nom),
  ]);
  return [...lies, ...parNom];
}

export function useHistoriqueClient(client: Enregistrement) {
  const acces = useDonnees();
  const [historique, setHistorique] = useState<HistoriqueClient | null>(null);
  const [erreur, setErreur] = useState('');
  const [version, setVersion] = useState(0);
  useChangements(acces, [TABLE_TICKETS], () => setVersion((v) => v + 1));
  // Read again when the client's id or name changes, not at every new copy of the same record.
  const courant = useRef(client);
  courant.current = client;
  const id = String(client.id);
  const nom = String(client.nom_complet ?? '');
  useEffect(() => {
    let actif = true;
    const client = courant.current;
    lireTicketsClient(acces, client).then(
      (lus) => {
        if (!actif) return;
        setHistorique(historiqueClient(client, lus));
        setErreur('');
      },
      (e) => actif && setErreur(`Lecture de l'historique impossible : ${messageErreur(e)}`),
    );
    return () => {
      actif = false;
    };
  }, [acces, id, nom, version]);
  return { historique, erreur };
}
