// The collaborator device's session held by its root: state for the screens, the 4-second beat
// (replay the queue, else refresh) while signed in, and the reason of the last end of session.
import { useEffect, useMemo, useState } from 'react';
import type { Stockage } from '../../store/stockage';
import { uuidAleatoire } from '../../store/horloge';
import { creerReseau, type ReseauWifi } from './reseau';
import { creerSessionCollaborateur, type ConflitWifi, type EtatCollaborateur } from './sessionCollaborateur';

/** Replay-or-refresh period while signed in. */
export const PERIODE_SYNCHRO_MS = 4000;

export function useSessionCollaborateur(o: {
  session: Stockage | undefined;
  local: Stockage | undefined;
  reseau?: ReseauWifi;
  surConflit?: (c: ConflitWifi) => void;
}) {
  const [etat, setEtat] = useState<EtatCollaborateur | null>(null);
  const [messageFin, setMessageFin] = useState('');
  const reseau = useMemo(() => o.reseau ?? creerReseau(), [o.reseau]);
  const session = useMemo(
    () =>
      creerSessionCollaborateur({
        reseau,
        session: o.session,
        local: o.local,
        maintenant: () => new Date(),
        nouvelUuid: uuidAleatoire,
        surConflit: (c) => o.surConflit?.(c),
        surFin: setMessageFin,
        surEtat: setEtat,
      }),
    // The session lives as long as the root; its callbacks read the latest props through `o`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [reseau, o.session, o.local],
  );
  const connecte = etat?.jeton != null && etat.compte !== null;
  useEffect(() => {
    if (!connecte) return;
    const minuterie = setInterval(() => void session.synchroniser(), PERIODE_SYNCHRO_MS);
    return () => clearInterval(minuterie);
  }, [connecte, session]);
  return { session, reseau, etat, connecte, messageFin, setMessageFin };
}
