// A barcode scanner typing while no input has the focus: its burst of keys ending with Enter is
// taken as a code. Keys typed into an input are the input's own.
import { useEffect, useRef } from 'react';
import { creerRafale } from '../../domain/tableauDeBord/rafale';

function dansUneSaisie(cible: EventTarget | null): boolean {
  if (!(cible instanceof HTMLElement)) return false;
  return cible.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(cible.tagName);
}

export function useRafaleScanner(surCode: (code: string) => void, actif = true) {
  const dernier = useRef(surCode);
  dernier.current = surCode;
  useEffect(() => {
    if (!actif) return;
    const rafale = creerRafale();
    const ecouter = (e: KeyboardEvent) => {
      if (e.ctrlKey || e.altKey || e.metaKey || dansUneSaisie(e.target)) return;
      const code = rafale.touche(e.key, performance.now());
      if (code === null) return;
      // The Enter ending a scan must not also press the button that has the focus.
      e.preventDefault();
      e.stopPropagation();
      dernier.current(code);
    };
    document.addEventListener('keydown', ecouter, true);
    return () => document.removeEventListener('keydown', ecouter, true);
  }, [actif]);
}
