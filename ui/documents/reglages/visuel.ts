// Reads an image the user picks for the documents (logo, signature, stamp) as a data URL. The
// file's first bytes decide: only real PNG, JPEG and WebP images are taken, whatever the file's
// name says, because the PDF builder can draw nothing else.

export const MESSAGE_IMAGE_ILLISIBLE = 'Impossible de charger ce fichier image.';

/** What the file chooser offers. */
export const TYPES_IMAGE_ACCEPTES = 'image/png,image/jpeg,image/webp';

export type TypeImage = 'image/png' | 'image/jpeg' | 'image/webp';

export function typeImage(o: Uint8Array): TypeImage | null {
  const debut = (octets: readonly number[], depuis = 0) =>
    o.length >= depuis + octets.length && octets.every((b, i) => o[depuis + i] === b);
  if (debut([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'image/png';
  if (debut([0xff, 0xd8, 0xff])) return 'image/jpeg';
  if (debut([0x52, 0x49, 0x46, 0x46]) && debut([0x57, 0x45, 0x42, 0x50], 8)) return 'image/webp';
  return null;
}

/** Bytes converted per slice, far below the engines' argument limits. */
const OCTETS_PAR_TRANCHE = 32768;

function octetsEnBase64(octets: Uint8Array): string {
  let binaire = '';
  for (let debut = 0; debut < octets.length; debut += OCTETS_PAR_TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + OCTETS_PAR_TRANCHE));
  }
  return btoa(binaire);
}

/** The image as a data URL; rejects with the user's message when it is not a usable image. */
export async function lireVisuel(fichier: Blob): Promise<string> {
  let octets: Uint8Array;
  try {
    octets = new Uint8Array(await fichier.arrayBuffer());
  } catch {
    throw new Error(MESSAGE_IMAGE_ILLISIBLE);
  }
  const type = typeImage(octets);
  if (!type) throw new Error(MESSAGE_IMAGE_ILLISIBLE);
  return `data:${type};base64,${octetsEnBase64(octets)}`;
}
