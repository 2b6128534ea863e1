// The company profile as stored: the `structure` row of `parametres`, read over the defaults,
// and written with its journal entry.
import { superposerProfil, type ProfilStructure } from '../domain/profilStructure';
import { type BaseTekvor, transactionEcriture } from './db';
import { ACTION_MAJ_PARAMETRES, ajouterDansTransaction } from './journal';
import { PARAMETRE_STRUCTURE, TABLE_JOURNAL, TABLE_PARAMETRES } from './schema';

export async function chargerProfil(db: BaseTekvor): Promise<ProfilStructure> {
  const ligne = await db.parametres.get(PARAMETRE_STRUCTURE);
  return superposerProfil(ligne?.valeur);
}

/**
 * Writes the whole profile and its `MAJ_PARAMETRES` journal entry in one transaction: both or
 * neither. Returns the profile as it now reads.
 */
export async function enregistrerProfil(
  db: BaseTekvor,
  profil: ProfilStructure,
  utilisateur: string,
): Promise<ProfilStructure> {
  const valeur = superposerProfil(profil);
  await transactionEcriture(db, [TABLE_PARAMETRES, TABLE_JOURNAL], async () => {
    await db.parametres.put({ cle: PARAMETRE_STRUCTURE, valeur });
    await ajouterDansTransaction(db, {
      utilisateur,
      action: ACTION_MAJ_PARAMETRES,
      cible: PARAMETRE_STRUCTURE,
      details: String(valeur.nomOrganisme ?? ''),
    });
  });
  return valeur;
}
