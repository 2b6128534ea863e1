// What the owner does with the team on the principal: create a collaborator with an invitation,
// issue a fresh invitation, revoke or reactivate an account, check a code by hand. Each returns
// the message the team screen shows and the new invitation list; refusals change nothing.
import type { Compte } from '../domain/compte';
import { verifierCollaborateur, type SaisieCollaborateur } from '../domain/collaborateur';
import {
  ajouterInvitation,
  codeDepuisAleatoire,
  creerInvitation,
  refusInvitation,
  type Invitation,
} from '../domain/invitation';
import { messageErreur } from '../domain/erreurs';
import type { BaseTekvor } from '../store/db';
import {
  ajouterCollaborateur,
  basculerAccesCollaborateur,
  enregistrerInvitations,
  enregistrerInvitationValidee,
} from '../store/equipe';
import { lireComptes } from '../store/comptes';
import { uuidAleatoire } from '../store/horloge';

export interface ServicesEquipe {
  readonly db: BaseTekvor;
  /** PBKDF2 of a PIN or password with the account's salt. */
  readonly deriver: (secret: string, selHex: string) => Promise<string>;
  /** 16 random bytes as 32 lower-case hex characters. */
  readonly nouveauSel: () => string;
  /** A random unsigned 32-bit integer from the cryptographic source. */
  readonly aleatoire32: () => number;
  readonly nouvelUuid: () => string;
  readonly maintenantMs: () => number;
}

/** The browser's sources of randomness and time, with the given PIN derivation. */
export function servicesEquipeNavigateur(
  deriver: ServicesEquipe['deriver'],
  nouveauSel: () => string,
): Omit<ServicesEquipe, 'db'> {
  return {
    deriver,
    nouveauSel,
    aleatoire32: () => crypto.getRandomValues(new Uint32Array(1))[0],
    nouvelUuid: uuidAleatoire,
    maintenantMs: () => Date.now(),
  };
}

export interface ResultatEquipe {
  readonly ok: boolean;
  readonly message: string;
  /** The list as stored after the action (unchanged on refusal). */
  readonly invitations: readonly Invitation[];
  /** The invitation to display, when the action made or checked one. */
  readonly invitation?: Invitation;
}

const refus = (message: string, invitations: readonly Invitation[]): ResultatEquipe => ({
  ok: false,
  message,
  invitations,
});

function nouvelleInvitationPour(
  s: ServicesEquipe,
  compte: Pick<Compte, 'id' | 'identifiant' | 'nom_complet' | 'telephone_whatsapp'>,
  adresseEquipe: string,
): Invitation {
  return creerInvitation(
    { ...compte, telephone_whatsapp: compte.telephone_whatsapp ?? '' },
    adresseEquipe,
    codeDepuisAleatoire(s.aleatoire32()),
    s.maintenantMs(),
  );
}

export async function creerCollaborateur(
  s: ServicesEquipe,
  saisie: SaisieCollaborateur,
  invitations: readonly Invitation[],
  adresseEquipe: string,
  utilisateur: string,
): Promise<ResultatEquipe> {
  try {
    const verifie = verifierCollaborateur(saisie, await lireComptes(s.db));
    if (!verifie.ok) return refus(verifie.message, invitations);
    const c = verifie.collaborateur;
    const sel = s.nouveauSel();
    const [pinHash, motDePasseHash] = await Promise.all([
      s.deriver(saisie.pin, sel),
      s.deriver(saisie.motDePasse, sel),
    ]);
    const compte: Compte = {
      id: s.nouvelUuid(),
      identifiant: c.identifiant,
      nom_affiche: c.identifiant,
      nom_complet: c.nomComplet,
      role: c.role,
      sel_hex: sel,
      pin_hash_hex: pinHash,
      mot_de_passe_hash_hex: motDePasseHash,
      actif: true,
      premier_acces: true,
      telephone_whatsapp: c.telephoneWhatsapp,
      cree_le: new Date(s.maintenantMs()).toISOString(),
    };
    const invitation = nouvelleInvitationPour(s, compte, adresseEquipe);
    const liste = ajouterInvitation(invitations, invitation);
    await ajouterCollaborateur(s.db, compte, liste, utilisateur);
    return {
      ok: true,
      message: `Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`,
      invitations: liste,
      invitation,
    };
  } catch (e) {
    return refus(`Création du collaborateur impossible : ${messageErreur(e)}`, invitations);
  }
}

export async function inviterDeNouveau(
  s: ServicesEquipe,
  compte: Compte,
  invitations: readonly Invitation[],
  adresseEquipe: string,
): Promise<ResultatEquipe> {
  if (!compte.actif || compte.role === 'proprietaire') {
    return refus('Seul un collaborateur actif peut recevoir une invitation.', invitations);
  }
  try {
    const invitation = nouvelleInvitationPour(s, compte, adresseEquipe);
    const liste = ajouterInvitation(invitations, invitation);
    await enregistrerInvitations(s.db, liste);
    return {
      ok: true,
      message: `Nouvelle invitation 15 minutes générée pour ${compte.nom_complet} : code ${invitation.code}.`,
      invitations: liste,
      invitation,
    };
  } catch (e) {
    return refus(`Invitation impossible : ${messageErreur(e)}`, invitations);
  }
}

export async function basculerAcces(
  s: ServicesEquipe,
  compte: Compte,
  invitations: readonly Invitation[],
  utilisateur: string,
): Promise<ResultatEquipe> {
  try {
    const modifie = await basculerAccesCollaborateur(s.db, compte.id, utilisateur);
    return {
      ok: true,
      message: modifie.actif
        ? `Compte ${modifie.identifiant} réactivé.`
        : `Accès de ${modifie.identifiant} révoqué immédiatement.`,
      invitations,
    };
  } catch (e) {
    return refus(messageErreur(e), invitations);
  }
}

export async function verifierCode(
  s: ServicesEquipe,
  codeSaisi: string,
  invitations: readonly Invitation[],
): Promise<ResultatEquipe> {
  const code = codeSaisi.trim();
  if (!/^\d{6}$/.test(code)) return refus("Saisissez le code d'invitation à 6 chiffres.", invitations);
  // The newest invitation with that code (codes are not unique over the list).
  const invitation = invitations.find((i) => i.code === code);
  if (!invitation) {
    return refus("Aucun code d'invitation correspondant trouvé sur cet appareil maître.", invitations);
  }
  const raison = refusInvitation(invitation, code, s.maintenantMs());
  if (raison) return refus(raison, invitations);
  const consommee: Invitation = { ...invitation, statut: 'consommee' };
  const liste = invitations.map((i) => (i === invitation ? consommee : i));
  try {
    await enregistrerInvitationValidee(s.db, liste, consommee);
  } catch (e) {
    return refus(`Validation impossible : ${messageErreur(e)}`, invitations);
  }
  return {
    ok: true,
    message: `Invitation ${code} vérifiée et validée pour ${invitation.nom_complet} (${invitation.identifiant}). Ce collaborateur peut se connecter.`,
    invitations: liste,
    invitation: consommee,
  };
}
