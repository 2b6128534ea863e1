// Fitting the application name into the phone header: shrink the font, then tighten the
// letter spacing, then shrink a little more, measuring after each step.

export interface StyleTitre {
  taillePx: number;
  espacementEm: number;
}

export const STYLE_TITRE_INITIAL: StyleTitre = { taillePx: 16.5, espacementEm: 0 };
const ETAPES_MAX = 60;

/**
 * `mesurer` lays the title out with a style and returns the text width and the box width.
 * Returns the style to keep.
 */
export function ajusterTitre(mesurer: (s: StyleTitre) => { texte: number; boite: number }): StyleTitre {
  let style = { ...STYLE_TITRE_INITIAL };
  let m = mesurer(style);
  if (m.boite < 40) return style;
  const arrondi = (v: number) => Math.round(v * 1000) / 1000;
  for (let i = 0; i < ETAPES_MAX && m.texte - m.boite > 0.5; i++) {
    if (style.taillePx > 11.2) style = { ...style, taillePx: arrondi(Math.max(11.2, style.taillePx - 0.4)) };
    else if (style.espacementEm > -0.04)
      style = { ...style, espacementEm: arrondi(Math.max(-0.04, style.espacementEm - 0.005)) };
    else if (style.taillePx > 10) style = { ...style, taillePx: arrondi(Math.max(10, style.taillePx - 0.3)) };
    else break;
    m = mesurer(style);
  }
  return style;
}
