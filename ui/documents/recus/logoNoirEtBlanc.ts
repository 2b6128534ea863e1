// A thermal head prints black dots only: the logo is redrawn in black and white (each pixel by its
// lightness, transparent as paper) before it goes on a receipt. Where the web view cannot redraw
// it, a logo the PDF library reads goes as it is, and any other is left out: a logo must never
// stop a receipt.
import type { ProfilStructure } from '../../domain/profilStructure';
import { estImagePdf } from '../pdf/imagesPdf';
import { imageAffichee } from '../visuels';

/** Lightness (0–255) under which a pixel prints black. */
const SEUIL = 160;

async function redessiner(donnees: string): Promise<string | undefined> {
  if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return undefined;
  try {
    const image = await createImageBitmap(await (await fetch(donnees)).blob());
    const toile = new OffscreenCanvas(image.width, image.height);
    const ctx = toile.getContext('2d');
    if (!ctx) return undefined;
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, image.width, image.height);
    const d = pixels.data;
    for (let i = 0; i < d.length; i += 4) {
      const clarte =
        (0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2]) * (d[i + 3] / 255) + 255 * (1 - d[i + 3] / 255);
      const v = clarte < SEUIL ? 0 : 255;
      d[i] = v;
      d[i + 1] = v;
      d[i + 2] = v;
      d[i + 3] = 255;
    }
    ctx.putImageData(pixels, 0, 0);
    const octets = new Uint8Array(await (await toile.convertToBlob({ type: 'image/png' })).arrayBuffer());
    let binaire = '';
    for (let i = 0; i < octets.length; i += 0x8000)
      binaire += String.fromCharCode(...octets.subarray(i, i + 0x8000));
    return `data:image/png;base64,${btoa(binaire)}`;
  } catch {
    return undefined;
  }
}

/** The profile's logo in black and white, when documents show it; undefined otherwise. */
export async function logoNoirEtBlanc(structure: ProfilStructure): Promise<string | undefined> {
  const logo = imageAffichee(structure, 'logo');
  if (!logo) return undefined;
  return (await redessiner(logo)) ?? (estImagePdf(logo) ? logo : undefined);
}
