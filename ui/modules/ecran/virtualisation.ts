// The list draws only the rows near the visible part of the page: tens of thousands of records
// stay reachable by scrolling (spacers keep the full height) while a keystroke paints a few dozen rows.
import { useEffect, useState, type RefObject } from 'react';

/** Rows drawn beyond each edge of the visible part, so a quick scroll shows no gap. */
const MARGE_LIGNES = 12;

export interface Tranche {
  readonly debut: number;
  readonly fin: number;
}

/**
 * The rows to draw: the list's top edge is `hautListe` pixels from the top of the viewport
 * (negative once scrolled past), the viewport is `hauteurVue` high and every row `hauteurLigne`.
 */
export function trancheVisible(
  nombre: number,
  hauteurLigne: number,
  hautListe: number,
  hauteurVue: number,
): Tranche {
  const premierVisible = Math.floor(Math.max(0, -hautListe) / hauteurLigne);
  const dernierVisible = Math.ceil(Math.max(0, hauteurVue - hautListe) / hauteurLigne);
  return {
    debut: Math.max(0, Math.min(nombre, premierVisible - MARGE_LIGNES)),
    fin: Math.max(0, Math.min(nombre, dernierVisible + MARGE_LIGNES)),
  };
}

/** Follows page (or any ancestor) scrolling and resizes, and returns the rows to draw. */
export function useTrancheVisible(
  conteneur: RefObject<HTMLElement | null>,
  nombre: number,
  hauteurLigne: number,
): Tranche {
  const [position, setPosition] = useState({
    haut: 0,
    vue: typeof window === 'undefined' ? 800 : window.innerHeight || 800,
  });
  useEffect(() => {
    let image = 0;
    const mesurer = () => {
      image = 0;
      const element = conteneur.current;
      if (!element) return;
      const haut = element.getBoundingClientRect().top;
      const vue = window.innerHeight || 800;
      setPosition((p) => (p.haut === haut && p.vue === vue ? p : { haut, vue }));
    };
    const demander = () => {
      if (image === 0) image = requestAnimationFrame(mesurer);
    };
    mesurer();
    // Scroll events do not bubble; capturing them on the document sees every scrolling ancestor.
    document.addEventListener('scroll', demander, { capture: true, passive: true });
    window.addEventListener('resize', demander);
    return () => {
      if (image !== 0) cancelAnimationFrame(image);
      document.removeEventListener('scroll', demander, { capture: true });
      window.removeEventListener('resize', demander);
    };
  }, [conteneur, nombre]);
  return trancheVisible(nombre, hauteurLigne, position.haut, position.vue);
}
