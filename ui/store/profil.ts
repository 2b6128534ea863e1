// The company profile as stored: the `structure` row of `parametres`, read over the defaults.
import { superposerProfil, type ProfilStructure } from '../domain/profilStructure';
import type { BaseTekvor } from './db';
import { PARAMETRE_STRUCTURE } from './schema';

export async function chargerProfil(db: BaseTekvor): Promise<ProfilStructure> {
  const ligne = await db.parametres.get(PARAMETRE_STRUCTURE);
  return superposerProfil(ligne?.valeur);
}
