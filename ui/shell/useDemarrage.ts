// Start-up: which device this is (the owner's, or a phone that loaded the interface from a team
// server), the store opened, and on the owner's device the accounts, session marker, profile and
// counts read once before the first real screen. `surDemarre` takes them in the same update that
// ends the loading screen.
import { useEffect, useRef, useState } from 'react';
import { messageErreur } from '../domain/erreurs';
import type { Detection } from '../team/collaborateur/detection';
import type { BaseTekvor } from '../store/db';
import { demarrer, type EtatDemarrage } from './demarrage';
import type { Services } from './services';

export type Phase = { etat: 'chargement' } | { etat: 'pret' } | { etat: 'erreur'; message: string };

export function useDemarrage(services: Services, db: BaseTekvor, surDemarre: (d: EtatDemarrage) => void) {
  const [phase, setPhase] = useState<Phase>({ etat: 'chargement' });
  // Set at start when the interface was loaded from a team server: a collaborator device.
  const [detection, setDetection] = useState<Detection | null>(null);
  const surDemarreRef = useRef(surDemarre);
  surDemarreRef.current = surDemarre;

  useEffect(() => {
    let annule = false;
    (async () => {
      try {
        const mode = await services.detecter();
        if (annule) return;
        if (mode.mode === 'collaborateur') {
          // The data live on the principal; the device's own store holds training records only.
          await db.open();
          if (annule) return;
          setDetection(mode);
          setPhase({ etat: 'pret' });
          return;
        }
        await db.open();
        const d = await demarrer(db, services.session);
        if (annule) return;
        surDemarreRef.current(d);
        setPhase({ etat: 'pret' });
      } catch (e) {
        if (!annule) setPhase({ etat: 'erreur', message: messageErreur(e) });
      }
    })();
    return () => {
      annule = true;
    };
  }, [db, services]);

  // Lets measurements find when the first real screen (set-up, unlock or home) became usable.
  useEffect(() => {
    if (phase.etat === 'pret') performance.mark?.('tekvor-ecran-pret');
  }, [phase.etat]);

  return { phase, detection, estCollaborateur: detection?.mode === 'collaborateur' };
}
