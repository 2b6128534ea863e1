// The strokes of the pad turned into the picture kept: cropped to the strokes, scaled down, black
// on a white ground, as a PNG data URL.
import { cadrer, type Point } from '../../../domain/liens/signature';

/** Line width of the strokes on the pad, in CSS pixels. */
export const EPAISSEUR_TRAIT = 2.5;

/** Draws strokes as lines through their points (a lone point as a dot). */
export function tracer(
  ctx: CanvasRenderingContext2D,
  traits: readonly (readonly Point[])[],
  epaisseur: number,
) {
  ctx.strokeStyle = '#000000';
  ctx.fillStyle = '#000000';
  ctx.lineWidth = epaisseur;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  for (const trait of traits) {
    if (trait.length === 1) {
      ctx.beginPath();
      ctx.arc(trait[0].x, trait[0].y, epaisseur / 2, 0, 2 * Math.PI);
      ctx.fill();
      continue;
    }
    ctx.beginPath();
    trait.forEach((p, i) => (i === 0 ? ctx.moveTo(p.x, p.y) : ctx.lineTo(p.x, p.y)));
    ctx.stroke();
  }
}

/** The PNG data URL of the strokes; null when nothing is drawn or the browser cannot draw. */
export function signaturePng(traits: readonly (readonly Point[])[]): string | null {
  const c = cadrer(traits);
  if (!c) return null;
  const toile = document.createElement('canvas');
  toile.width = c.largeur;
  toile.height = c.hauteur;
  const ctx = toile.getContext('2d');
  if (!ctx) return null;
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, c.largeur, c.hauteur);
  ctx.setTransform(c.echelle, 0, 0, c.echelle, -c.x * c.echelle, -c.y * c.echelle);
  // The stroke keeps a readable width once scaled down.
  tracer(ctx, traits, Math.max(EPAISSEUR_TRAIT, 1.6 / c.echelle));
  return toile.toDataURL('image/png');
}
