// The application name in the header. On phones it is fitted into its box: smaller font, then
// tighter letter spacing, measured after each step.
import { useLayoutEffect, useRef } from 'react';
import { NOM_APPLICATION } from '../domain/application';
import { ajusterTitre, STYLE_TITRE_INITIAL, type StyleTitre } from './ajusterTitre';

function poser(el: HTMLElement, s: StyleTitre) {
  el.style.fontSize = `${s.taillePx}px`;
  el.style.letterSpacing = s.espacementEm === 0 ? 'normal' : `${s.espacementEm}em`;
}

/** `cle` changes whenever the fitting must run again (account, lock, screen). */
export function TitreApplication({ modeTelephone, cle = '' }: { modeTelephone: boolean; cle?: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const ajuster = () => {
      if (!modeTelephone) {
        el.style.fontSize = '';
        el.style.letterSpacing = '';
        return;
      }
      const final = ajusterTitre((s) => {
        poser(el, s);
        return { texte: el.scrollWidth, boite: el.clientWidth };
      });
      poser(el, final);
    };
    ajuster();
    window.addEventListener('resize', ajuster);
    window.addEventListener('orientationchange', ajuster);
    return () => {
      window.removeEventListener('resize', ajuster);
      window.removeEventListener('orientationchange', ajuster);
    };
  }, [modeTelephone, cle]);
  return (
    <span
      ref={ref}
      className="titre-application"
      style={modeTelephone ? { fontSize: `${STYLE_TITRE_INITIAL.taillePx}px` } : undefined}
    >
      {NOM_APPLICATION}
    </span>
  );
}
