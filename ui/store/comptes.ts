// Accounts in the store: reading them, and the owner's first write (account, profile and the
// INITIALISATION journal entry together, so a failure leaves no half-made owner).
import { normaliserCompte, type Compte } from '../domain/compte';
import type { ProfilStructure } from '../domain/profilStructure';
import { transactionEcriture, type BaseTekvor } from './db';
import { ACTION_INITIALISATION, ajouterEntreeJournal } from './journal';
import { PARAMETRE_STRUCTURE, TABLE_COMPTES, TABLE_JOURNAL, TABLE_PARAMETRES } from './schema';

/** Every account, in the store's order (by `id` compared as text). */
export async function lireComptes(db: BaseTekvor): Promise<Compte[]> {
  return (await db.comptes.toArray()).map(normaliserCompte);
}

/** Stores the owner's account and the first profile, and appends INITIALISATION, in one transaction. */
export async function enregistrerProprietaire(db: BaseTekvor, compte: Compte, profil: ProfilStructure) {
  await transactionEcriture(db, [TABLE_COMPTES, TABLE_PARAMETRES, TABLE_JOURNAL], async () => {
    await db.comptes.put({ ...compte });
    await db.parametres.put({ cle: PARAMETRE_STRUCTURE, valeur: profil });
    await ajouterEntreeJournal(db, {
      utilisateur: compte.identifiant,
      action: ACTION_INITIALISATION,
      cible: 'appareil_maitre',
      details: profil.nomOrganisme,
    });
  });
}
