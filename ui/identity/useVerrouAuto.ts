// Wires the inactivity rule to the window: pointer and key presses, visibility changes and a
// check every 15 seconds, only while the automatic lock is active.
import { useEffect } from 'react';
import {
  INTERVALLE_VERIFICATION_MS,
  RAISON_ARRIERE_PLAN,
  RAISON_INACTIVITE,
  type SurveillanceInactivite,
} from './inactivite';

export function useVerrouAuto(
  surveillance: SurveillanceInactivite,
  actif: boolean,
  maintenant: () => number,
  verrouiller: (raison: string) => void,
): void {
  useEffect(() => {
    if (!actif) return;
    const activite = () => surveillance.activite(maintenant());
    const visibilite = () => {
      if (document.visibilityState === 'hidden') surveillance.masquer(maintenant());
      else if (surveillance.afficher(maintenant())) verrouiller(RAISON_ARRIERE_PLAN);
    };
    const tic = setInterval(() => {
      if (surveillance.doitVerrouiller(maintenant())) verrouiller(RAISON_INACTIVITE);
    }, INTERVALLE_VERIFICATION_MS);
    window.addEventListener('pointerdown', activite, true);
    window.addEventListener('keydown', activite, true);
    document.addEventListener('visibilitychange', visibilite);
    return () => {
      clearInterval(tic);
      window.removeEventListener('pointerdown', activite, true);
      window.removeEventListener('keydown', activite, true);
      document.removeEventListener('visibilitychange', visibilite);
    };
  }, [surveillance, actif, maintenant, verrouiller]);
}
