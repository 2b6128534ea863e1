// Creating the owner account: hashed PIN, account row, first company profile and the
// INITIALISATION journal entry, written together so a failure leaves no half-made owner.
import type { BaseTekvor } from '../store/db';
import { enregistrerProprietaire } from '../store/comptes';
import { horodatageMaintenant, nouvelUuid } from '../store/horloge';
import type { ProfilStructure } from '../domain/profilStructure';
import type { Compte } from '../domain/compte';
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
  await enregistrerProprietaire(db, compte, profil);
  return compte;
}
