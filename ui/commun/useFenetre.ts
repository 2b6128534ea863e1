// Window facts the shell follows: width, phone mode, layout and the keyboard-open state,
// re-evaluated on resize, orientation change, viewport change and focus moves.
import { useEffect, useState } from 'react';
import { clavierOuvert, dispositionPour, estModeTelephone, type Disposition } from '../domain/fenetre';

export interface EtatFenetre {
  largeur: number;
  modeTelephone: boolean;
  disposition: Disposition;
  clavierOuvert: boolean;
}

/** Delay after a focus leaves an element before looking again: the next one may take it. */
const DELAI_SORTIE_FOCUS_MS = 40;

function mesurer(): EtatFenetre {
  const largeur = window.innerWidth || document.documentElement.clientWidth || 1024;
  const hauteur = window.innerHeight || document.documentElement.clientHeight || 768;
  const grossier = typeof window.matchMedia === 'function' && window.matchMedia('(pointer: coarse)').matches;
  const visible = window.visualViewport?.height ?? hauteur;
  return {
    largeur,
    modeTelephone: estModeTelephone({ largeur, hauteur, pointeurGrossier: grossier }),
    disposition: dispositionPour(largeur),
    clavierOuvert: clavierOuvert(largeur, hauteur, visible, document.activeElement),
  };
}

function egaux(a: EtatFenetre, b: EtatFenetre) {
  return (
    a.largeur === b.largeur &&
    a.modeTelephone === b.modeTelephone &&
    a.disposition === b.disposition &&
    a.clavierOuvert === b.clavierOuvert
  );
}

export function useFenetre(): EtatFenetre {
  const [etat, setEtat] = useState(mesurer);
  useEffect(() => {
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    const actualiser = () =>
      setEtat((avant) => {
        const apres = mesurer();
        return egaux(avant, apres) ? avant : apres;
      });
    const sortieFocus = () => {
      clearTimeout(minuterie);
      minuterie = setTimeout(actualiser, DELAI_SORTIE_FOCUS_MS);
    };
    window.addEventListener('resize', actualiser);
    window.addEventListener('orientationchange', actualiser);
    window.visualViewport?.addEventListener('resize', actualiser);
    document.addEventListener('focusin', actualiser);
    document.addEventListener('focusout', sortieFocus);
    return () => {
      clearTimeout(minuterie);
      window.removeEventListener('resize', actualiser);
      window.removeEventListener('orientationchange', actualiser);
      window.visualViewport?.removeEventListener('resize', actualiser);
      document.removeEventListener('focusin', actualiser);
      document.removeEventListener('focusout', sortieFocus);
    };
  }, []);
  return etat;
}
