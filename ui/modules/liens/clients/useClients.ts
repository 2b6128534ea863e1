// The clients of module 4 as this device holds them (the phone's copy on a phone), read once and
// again whenever they change, with the prepared texts the suggestions scan at each keystroke.
import { useEffect, useMemo, useState } from 'react';
import type { Enregistrement } from '../../../domain/definition';
import { messageErreur } from '../../../domain/erreurs';
import { indexerClients } from '../../../domain/liens/suggestionsClients';
import { TABLE_CLIENTS } from '../../../domain/liens/fusionClients';
import { useChangements, useDonnees } from '../../../donnees/ContexteDonnees';

export function useClients(signaler?: (message: string) => void) {
  const acces = useDonnees();
  const [clients, setClients] = useState<readonly Enregistrement[]>([]);
  const [version, setVersion] = useState(0);
  useChangements(acces, [TABLE_CLIENTS], () => setVersion((v) => v + 1));
  useEffect(() => {
    let actif = true;
    acces.lire(TABLE_CLIENTS).then(
      (lus) => actif && setClients(lus),
      (e) => actif && signaler?.(`Lecture des clients impossible : ${messageErreur(e)}`),
    );
    return () => {
      actif = false;
    };
    // `signaler` is only for the error: a new one need not read again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [acces, version]);
  const index = useMemo(() => indexerClients(clients), [clients]);
  return { clients, index };
}
