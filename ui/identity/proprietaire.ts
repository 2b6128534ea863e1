// Creating the owner account: hashed PIN, account row, first company profile and the
// INITIALISATION journal entry, written together so a failure leaves no half-made owner.
import { transactionEcriture, type BaseTekvor } from '../store/db';
import { horodatageMaintenant, nouvelUuid } from '../store/horloge';
import { ACTION_INITIALISATION, ajouterEntreeJournal } from '../store/journal';
import { PARAMETRE_STRUCTURE, TABLE_COMPTES, TABLE_JOURNAL, TABLE_PARAMETRES } from '../store/schema';
import type { ProfilStructure } from '../shell/profil';
import type { Compte } from './comptes';
import { deriverHashSecret, hexAleatoire, type DeriverHash } from './secrets';

export interface NouveauProprietaire {
  identifiant: string;
  pin: string;
  profil: ProfilStructure;
}

/** Stores the owner account and the profile, appends INITIALISATION; returns the new account. */
export async function creerProprietaire(
  db: BaseTekvor,
  { identifiant, pin, profil }: NouveauProprietaire,
  deriver: DeriverHash = deriverHashSecret,
): Promise<Compte> {
  const sel = hexAleatoire(16);
  // Derived before the transaction opens: a store transaction cannot stay open across it.
  const pinHash = await deriver(pin, sel);
  const compte: Compte = {
    id: nouvelUuid(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: profil.signataireNom || identifiant,
    role: 'proprietaire',
    sel_hex: sel,
    pin_hash_hex: pinHash,
    actif: true,
    cree_le: horodatageMaintenant(),
  };
  await transactionEcriture(db, [TABLE_COMPTES, TABLE_PARAMETRES, TABLE_JOURNAL], async () => {
    await db.comptes.put({ ...compte });
    await db.parametres.put({ cle: PARAMETRE_STRUCTURE, valeur: profil });
    await ajouterEntreeJournal(db, {
      utilisateur: identifiant,
      action: ACTION_INITIALISATION,
      cible: 'appareil_maitre',
      details: profil.nomOrganisme,
    });
  });
  return compte;
}
