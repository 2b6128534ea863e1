// Accounts of the `comptes` table as the application reads them, and the part of the signed-in
// account the screens keep.
import type { Enregistrement } from './definition';

export interface Compte {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: string;
  sel_hex: string;
  pin_hash_hex: string;
  actif: boolean;
  cree_le: string;
  mot_de_passe_hash_hex?: string;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
}

/** The fields the shell keeps for the signed-in account. */
export interface CompteConnecte {
  id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
}

function texte(v: unknown): string {
  return typeof v === 'string' ? v : v === undefined || v === null ? '' : String(v);
}

/** A stored row read as an account; unknown fields are kept, missing texts read as "". */
export function normaliserCompte(ligne: Enregistrement): Compte {
  return {
    ...ligne,
    id: texte(ligne.id),
    identifiant: texte(ligne.identifiant),
    nom_affiche: texte(ligne.nom_affiche),
    nom_complet: texte(ligne.nom_complet),
    role: texte(ligne.role),
    sel_hex: texte(ligne.sel_hex),
    pin_hash_hex: texte(ligne.pin_hash_hex),
    actif: ligne.actif === true,
    cree_le: texte(ligne.cree_le),
  };
}

export function versCompteConnecte(c: Compte): CompteConnecte {
  return { id: c.id, identifiant: c.identifiant, nom_complet: c.nom_complet, role: c.role };
}
