// The PDF library reads PNG and JPEG images only, while the profile also accepts WebP. Before a
// document is drawn, other image formats are redrawn as PNG where the web view can decode them,
// and left out otherwise: a logo must never stop a document from being produced.
import type { ProfilStructure } from '../../domain/profilStructure';

const CHAMPS_IMAGES = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const;

export function estImagePdf(donnees: unknown): boolean {
  return typeof donnees === 'string' && /^data:image\/(png|jpe?g);base64,/i.test(donnees);
}

async function enPng(donnees: string): Promise<string | undefined> {
  if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return undefined;
  try {
    const image = await createImageBitmap(await (await fetch(donnees)).blob());
    const toile = new OffscreenCanvas(image.width, image.height);
    toile.getContext('2d')?.drawImage(image, 0, 0);
    const png = await toile.convertToBlob({ type: 'image/png' });
    const octets = new Uint8Array(await png.arrayBuffer());
    let binaire = '';
    for (let i = 0; i < octets.length; i += 0x8000)
      binaire += String.fromCharCode(...octets.subarray(i, i + 0x8000));
    return `data:image/png;base64,${btoa(binaire)}`;
  } catch {
    return undefined;
  }
}

/** The profile with every image the PDF library can read, converted or left out. */
export async function imagesPourPdf(structure: ProfilStructure): Promise<ProfilStructure> {
  let resultat = structure;
  for (const champ of CHAMPS_IMAGES) {
    const donnees = structure[champ];
    if (donnees === undefined || estImagePdf(donnees)) continue;
    const png =
      typeof donnees === 'string' && donnees.startsWith('data:image/') ? await enPng(donnees) : undefined;
    resultat = { ...resultat, [champ]: png };
  }
  return resultat;
}
