// Text files (CSV, backups, sync packages) leave through the same file save as PDFs: the text is
// encoded as UTF-8, then as base64.
import type { ResultatSortie } from '../types';
import { enregistrerFichier } from './enregistrerFichier';

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const CODES = Uint8Array.from(ALPHABET, (c) => c.charCodeAt(0));
const EGAL = '='.charCodeAt(0);

/**
 * Base64 of the bytes, written straight into a byte array: a backup of 100 MB never goes through
 * one giant intermediate string, which is what made the usual `btoa` path take many seconds.
 */
export function octetsEnBase64(octets: Uint8Array): string {
  const n = octets.length;
  const sortie = new Uint8Array(Math.ceil(n / 3) * 4);
  let i = 0;
  let j = 0;
  for (; i + 2 < n; i += 3) {
    const v = (octets[i] << 16) | (octets[i + 1] << 8) | octets[i + 2];
    sortie[j++] = CODES[v >>> 18];
    sortie[j++] = CODES[(v >>> 12) & 63];
    sortie[j++] = CODES[(v >>> 6) & 63];
    sortie[j++] = CODES[v & 63];
  }
  if (i < n) {
    const deux = i + 1 < n;
    const v = (octets[i] << 16) | ((deux ? octets[i + 1] : 0) << 8);
    sortie[j++] = CODES[v >>> 18];
    sortie[j++] = CODES[(v >>> 12) & 63];
    sortie[j++] = deux ? CODES[(v >>> 6) & 63] : EGAL;
    sortie[j] = EGAL;
  }
  return new TextDecoder().decode(sortie);
}

export function texteEnBase64(texte: string): string {
  return octetsEnBase64(new TextEncoder().encode(texte));
}

export function enregistrerFichierTexte(
  nomFichier: string,
  typeMedia: string,
  texte: string,
  ouvrirApres = false,
): Promise<ResultatSortie> {
  return enregistrerFichier(nomFichier, typeMedia, texteEnBase64(texte), ouvrirApres);
}
