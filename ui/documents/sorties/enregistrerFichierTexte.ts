// Text files (CSV, backups, sync packages) leave through the same file save as PDFs: the text is
// encoded as UTF-8, then as base64 slice by slice so that a large file never builds one huge
// argument list.
import type { ResultatSortie } from '../types';
import { enregistrerFichier } from './enregistrerFichier';

/** Bytes converted per slice; keeps `String.fromCharCode` far below the engines' argument limits. */
const OCTETS_PAR_TRANCHE = 32768;

export function texteEnBase64(texte: string): string {
  const octets = new TextEncoder().encode(texte);
  let binaire = '';
  for (let debut = 0; debut < octets.length; debut += OCTETS_PAR_TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + OCTETS_PAR_TRANCHE));
  }
  return btoa(binaire);
}

export function enregistrerFichierTexte(
  nomFichier: string,
  typeMedia: string,
  texte: string,
  ouvrirApres = false,
): Promise<ResultatSortie> {
  return enregistrerFichier(nomFichier, typeMedia, texteEnBase64(texte), ouvrirApres);
}
