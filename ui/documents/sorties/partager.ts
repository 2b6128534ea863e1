// Shares a file: on the desktop that means saving it where the user can pick it up and send it.
import type { ResultatSortie } from '../types';
import { enregistrerFichier } from './enregistrerFichier';
import { environnementReel, type EnvironnementSortie } from './environnement';

export async function partagerFichier(
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  _titre: string,
  env: EnvironnementSortie = environnementReel(),
): Promise<ResultatSortie> {
  const r = await enregistrerFichier(nomFichier, typeMedia, contenuBase64, false, env);
  if (!r.ok) return r;
  return { ok: true, chemin: r.chemin, message: `Fichier prêt à partager : ${r.chemin ?? nomFichier}` };
}
