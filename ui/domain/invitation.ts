// Invitations of collaborators: a 6-digit code valid 15 minutes, the link to the team server that
// carries it, the rules that accept or refuse a typed code, the list the principal keeps, and the
// ready-made message sent to the collaborator.

export type StatutInvitation = 'active' | 'consommee' | 'annulee';

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: StatutInvitation;
  [autre: string]: unknown;
}

/** How long an invitation code stays valid. */
export const DUREE_INVITATION_MS = 15 * 60 * 1000;
/** Invitations kept in the principal's list; the oldest beyond are dropped. */
export const INVITATIONS_MAX = 30;
export const CHEMIN_REJOINDRE = '/rejoindre-equipe';

/** A code from a random unsigned 32-bit integer: modulo 1,000,000, six digits with leading zeros. */
export function codeDepuisAleatoire(aleatoire32: number): string {
  return String((aleatoire32 >>> 0) % 1_000_000).padStart(6, '0');
}

/** The team address without trailing slashes, then the join path and the code. */
export function lienInvitation(adresseEquipe: string, code: string): string {
  return `${adresseEquipe.replace(/\/+$/, '')}${CHEMIN_REJOINDRE}?invite=${code}`;
}

export interface CollaborateurInvite {
  readonly id: string;
  readonly identifiant: string;
  readonly nom_complet: string;
  readonly telephone_whatsapp?: string;
}

export function creerInvitation(
  compte: CollaborateurInvite,
  adresseEquipe: string,
  code: string,
  maintenantMs: number,
): Invitation {
  const expireMs = maintenantMs + DUREE_INVITATION_MS;
  return {
    code,
    collaborateur_id: compte.id,
    identifiant: compte.identifiant,
    nom_complet: compte.nom_complet,
    telephone_whatsapp: compte.telephone_whatsapp ?? '',
    lien_local: lienInvitation(adresseEquipe, code),
    cree_le: new Date(maintenantMs).toISOString(),
    expire_le: new Date(expireMs).toISOString(),
    expire_le_ms: expireMs,
    statut: 'active',
  };
}

/** The list with the invitation at its head, kept to the newest 30. */
export function ajouterInvitation(liste: readonly Invitation[], invitation: Invitation): Invitation[] {
  return [invitation, ...liste].slice(0, INVITATIONS_MAX);
}

/** Null when the typed code opens the invitation now; else the reason shown to the user. */
export function refusInvitation(
  invitation: Invitation,
  codeSaisi: string,
  maintenantMs: number,
): string | null {
  if (invitation.statut === 'annulee') return 'Cette invitation a été annulée.';
  if (invitation.statut === 'consommee') return 'Cette invitation a déjà été utilisée.';
  // Still valid at the exact instant of expiry.
  if (maintenantMs > Date.parse(invitation.expire_le)) {
    return 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.';
  }
  if (invitation.code !== codeSaisi.trim()) return "Code d'invitation incorrect.";
  return null;
}

/** A stored or received list read as invitations: anything that is not one is left out. */
export function normaliserInvitations(valeur: unknown): Invitation[] {
  if (!Array.isArray(valeur)) return [];
  return valeur.filter(
    (v): v is Invitation =>
      !!v &&
      typeof v === 'object' &&
      typeof (v as Invitation).code === 'string' &&
      typeof (v as Invitation).expire_le === 'string',
  );
}

export interface ContexteMessageInvitation {
  readonly nomProduit: string;
  readonly invitation: Invitation;
  /** The team screen's "Nom Wi-Fi"; empty for a generic wording. */
  readonly nomWifi: string;
  readonly nomProprietaire: string;
  /** Hours and minutes of the expiry in the device's local time, e.g. 14:05. */
  readonly heureExpiration: string;
}

/** Expiry time in the device's local time, two-digit hours and minutes. */
export function heureLocale(iso: string): string {
  const d = new Date(iso);
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}

/** The eighteen-line WhatsApp message (asterisks mark bold text). */
export function messageInvitation(c: ContexteMessageInvitation): string {
  const inv = c.invitation;
  const reseau = c.nomWifi.trim() === '' ? "le réseau Wi-Fi de l'équipe" : c.nomWifi;
  return [
    "*TEKVOR | Invitation à rejoindre l'équipe*",
    '',
    `Bonjour *${inv.nom_complet}*,`,
    '',
    `Votre accès collaborateur à *${c.nomProduit}* est prêt.`,
    '',
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${reseau}. L'appareil maître doit être allumé et le partage local actif.`,
    '',
    '*2. Ouvrez votre invitation*',
    inv.lien_local,
    `Code d'invitation : *${inv.code}*`,
    `Valable jusqu'à *${c.heureExpiration}*, soit 15 minutes après sa génération.`,
    '',
    '*3. Connectez-vous à votre compte*',
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${inv.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    '',
    `Si votre invitation a expiré, demandez-en une nouvelle à ${c.nomProprietaire}.`,
  ].join('\n');
}
