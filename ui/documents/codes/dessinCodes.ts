// QR and Code 128 symbols as dark rectangles on a grid of printer dots, quiet zones included, so
// that each renderer (PDF canvas, SVG of a print page) draws them with whole dots per module: a
// thermal head then prints every module at the same width and a reader finds them all.
import { encoderCode128, ZONE_CALME_128 } from '../../domain/codes/code128';
import { encoderQr, type SymboleQr } from '../../domain/codes/qr';

/** A dark rectangle, in dots from the symbol's top left corner (quiet zone included). */
export interface Rectangle {
  readonly x: number;
  readonly y: number;
  readonly l: number;
  readonly h: number;
}

export interface DessinCode {
  /** Width and height in dots, quiet zones included. */
  readonly largeur: number;
  readonly hauteur: number;
  readonly rectangles: readonly Rectangle[];
}

/** Light modules around a QR symbol. */
export const ZONE_CALME_QR = 4;

/** Modules a side of the QR symbol of `texte`, quiet zone included. */
export function coteQr(symbole: SymboleQr): number {
  return symbole.taille + 2 * ZONE_CALME_QR;
}

/** The QR symbol with each row's runs of dark modules as one rectangle. */
export function dessinQr(texte: string, pointsParModule: number): DessinCode {
  const s = encoderQr(texte);
  const m = pointsParModule;
  const rectangles: Rectangle[] = [];
  s.sombre.forEach((rangee, l) => {
    let debut = -1;
    for (let c = 0; c <= rangee.length; c += 1) {
      const sombre = c < rangee.length && rangee[c];
      if (sombre && debut < 0) debut = c;
      if (!sombre && debut >= 0) {
        rectangles.push({
          x: (debut + ZONE_CALME_QR) * m,
          y: (l + ZONE_CALME_QR) * m,
          l: (c - debut) * m,
          h: m,
        });
        debut = -1;
      }
    }
  });
  const cote = coteQr(s) * m;
  return { largeur: cote, hauteur: cote, rectangles };
}

/** Modules across a Code 128 symbol of `texte`, quiet zones included; null when it has none. */
export function modulesCode128(texte: string): number | null {
  const s = encoderCode128(texte);
  return s.ok ? s.modules + 2 * ZONE_CALME_128 : null;
}

/** The Code 128 symbol's bars, `hauteur` dots high; a text it cannot hold gives its message. */
export function dessinCode128(
  texte: string,
  pointsParModule: number,
  hauteur: number,
): DessinCode | { readonly message: string } {
  const s = encoderCode128(texte);
  if (!s.ok) return { message: s.message };
  const rectangles: Rectangle[] = [];
  let x = ZONE_CALME_128 * pointsParModule;
  s.largeurs.forEach((largeur, i) => {
    const l = largeur * pointsParModule;
    if (i % 2 === 0) rectangles.push({ x, y: 0, l, h: hauteur });
    x += l;
  });
  return { largeur: x + ZONE_CALME_128 * pointsParModule, hauteur, rectangles };
}

/** The drawing as an SVG element sized in millimetres, for a print page. */
export function svgDessin(d: DessinCode, mmParPoint: number): string {
  const chemin = d.rectangles.map((r) => `M${r.x},${r.y}h${r.l}v${r.h}h${-r.l}z`).join('');
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${(d.largeur * mmParPoint).toFixed(3)}mm" ` +
    `height="${(d.hauteur * mmParPoint).toFixed(3)}mm" viewBox="0 0 ${d.largeur} ${d.hauteur}" ` +
    `shape-rendering="crispEdges"><rect width="${d.largeur}" height="${d.hauteur}" fill="#fff"/>` +
    `<path fill="#000" d="${chemin}"/></svg>`
  );
}
