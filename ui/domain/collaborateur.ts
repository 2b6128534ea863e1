// The rules a new collaborator account must pass before anything is hashed or stored.
import type { Compte } from './compte';
import { ROLE_COLLABORATEUR_INITIAL, ROLES_COLLABORATEUR, type Role } from './roles';

export interface SaisieCollaborateur {
  readonly nomComplet: string;
  readonly identifiant: string;
  readonly motDePasse: string;
  readonly pin: string;
  readonly role: string;
  readonly telephoneWhatsapp: string;
}

export interface CollaborateurVerifie {
  readonly nomComplet: string;
  /** Trimmed and lower-cased. */
  readonly identifiant: string;
  readonly role: Role;
  readonly telephoneWhatsapp: string;
}

export const MOT_DE_PASSE_MIN = 6;

export const MESSAGE_SAISIE_INCOMPLETE =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
export const MESSAGE_IDENTIFIANT_PRIS = 'Cet identifiant existe déjà sur cet appareil.';

/** The cleaned fields, or the refusal to show. Identifiers are compared without regard to case. */
export function verifierCollaborateur(
  saisie: SaisieCollaborateur,
  comptes: readonly Pick<Compte, 'identifiant'>[],
): { ok: true; collaborateur: CollaborateurVerifie } | { ok: false; message: string } {
  const nomComplet = saisie.nomComplet.trim();
  const identifiant = saisie.identifiant.trim().toLowerCase();
  if (
    nomComplet === '' ||
    identifiant === '' ||
    saisie.motDePasse.length < MOT_DE_PASSE_MIN ||
    !/^\d{6}$/.test(saisie.pin)
  ) {
    return { ok: false, message: MESSAGE_SAISIE_INCOMPLETE };
  }
  if (comptes.some((c) => c.identifiant.toLowerCase() === identifiant)) {
    return { ok: false, message: MESSAGE_IDENTIFIANT_PRIS };
  }
  const role = ROLES_COLLABORATEUR.find((r) => r.role === saisie.role)?.role ?? ROLE_COLLABORATEUR_INITIAL;
  return {
    ok: true,
    collaborateur: { nomComplet, identifiant, role, telephoneWhatsapp: saisie.telephoneWhatsapp.trim() },
  };
}
