// Joining the team from a collaborator device: checking the invitation code, then signing in,
// with the compulsory change of the initial password and PIN at the first access. Every secret is
// hashed on the device with the account's salt; no clear password or PIN is sent.
import type { ReseauWifi } from './reseau';

export interface CompteAJoindre {
  identifiant: string;
  nomComplet: string;
  /** Empty until known (direct sign-in before the salt request). */
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  /** The validated invitation code, or "". */
  code: string;
}

export const COMPTE_DIRECT: CompteAJoindre = Object.freeze({
  identifiant: '',
  nomComplet: '',
  sel: '',
  aMotDePasse: true,
  premierAcces: false,
  code: '',
});

const texte = (v: unknown) => (typeof v === 'string' ? v : '');
const erreurOu = (corps: Record<string, unknown> | null, defaut: string) => texte(corps?.erreur) || defaut;

export type ResultatCode =
  { ok: true; compte: CompteAJoindre; message: string } | { ok: false; message: string };

export async function validerCode(
  reseau: ReseauWifi,
  saisi: string,
  libelleAppareil: string,
): Promise<ResultatCode> {
  const code = saisi.trim();
  if (!/^\d{6}$/.test(code)) {
    return { ok: false, message: "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire." };
  }
  const r = await reseau.rejoindre(code, libelleAppareil);
  if (r.statut === null) {
    return { ok: false, message: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local." };
  }
  const c = r.corps;
  if (!c || c.ok !== true || !texte(c.identifiant) || !texte(c.sel_hex)) {
    return { ok: false, message: erreurOu(c, "Code d'invitation refusé par l'appareil maître.") };
  }
  const compte: CompteAJoindre = {
    identifiant: texte(c.identifiant),
    nomComplet: texte(c.nom_complet) || texte(c.identifiant),
    sel: texte(c.sel_hex),
    aMotDePasse: c.a_mot_de_passe === true,
    premierAcces: c.premier_acces === true,
    code,
  };
  const message = compte.premierAcces
    ? `Invitation validée pour ${compte.nomComplet}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
    : `Invitation validée pour ${compte.nomComplet}. Saisissez vos identifiants.`;
  return { ok: true, compte, message };
}

export interface SaisieConnexion {
  readonly identifiant: string;
  readonly motDePasse: string;
  readonly pin: string;
  readonly nouveauMotDePasse: string;
  readonly confirmationMotDePasse: string;
  readonly nouveauPin: string;
  readonly confirmationPin: string;
}

export interface ServicesConnexion {
  readonly reseau: ReseauWifi;
  readonly deriver: (secret: string, selHex: string) => Promise<string>;
  readonly nouveauSel: () => string;
  readonly libelleAppareil: string;
}

export type ResultatConnexion =
  | { etape: 'refus'; message: string; compte: CompteAJoindre }
  /** A direct sign-in found a first access: the personalisation block must be filled first. */
  | { etape: 'personnaliser'; message: string; compte: CompteAJoindre }
  | {
      etape: 'connecte';
      jeton: string;
      compte: Record<string, unknown>;
      structure: unknown;
    };

/** The first-access checks, in order; null when the new secrets are acceptable. */
export function refusPersonnalisation(s: SaisieConnexion, aMotDePasse: boolean): string | null {
  if (s.nouveauMotDePasse.length < 6) {
    return 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.';
  }
  if (s.confirmationMotDePasse !== s.nouveauMotDePasse) {
    return 'La confirmation du nouveau mot de passe ne correspond pas.';
  }
  if (aMotDePasse && s.nouveauMotDePasse === s.motDePasse) {
    return 'Choisissez un mot de passe différent du mot de passe initial.';
  }
  if (!/^\d{6}$/.test(s.nouveauPin))
    return 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.';
  if (s.confirmationPin !== s.nouveauPin) return 'La confirmation du nouveau PIN ne correspond pas.';
  if (s.nouveauPin === s.pin) return 'Choisissez un PIN personnel différent du PIN initial.';
  return null;
}

export async function seConnecter(
  sv: ServicesConnexion,
  compteConnu: CompteAJoindre,
  s: SaisieConnexion,
): Promise<ResultatConnexion> {
  let compte = compteConnu;
  const refus = (message: string): ResultatConnexion => ({ etape: 'refus', message, compte });
  const identifiant = s.identifiant.trim().toLowerCase();
  if (identifiant === '') return refus('Saisissez votre identifiant collaborateur.');
  if (!/^\d{6}$/.test(s.pin)) return refus('Saisissez votre code PIN à 6 chiffres.');
  if (compte.sel === '') {
    const r = await sv.reseau.sel(identifiant);
    if (r.corps?.ok !== true || !texte(r.corps.sel_hex)) {
      return refus(erreurOu(r.corps, "Compte collaborateur introuvable sur l'appareil maître."));
    }
    compte = {
      ...compte,
      identifiant,
      sel: texte(r.corps.sel_hex),
      aMotDePasse: r.corps.a_mot_de_passe === true,
      premierAcces: r.corps.premier_acces === true,
    };
    if (compte.premierAcces && (s.nouveauMotDePasse === '' || s.nouveauPin === '')) {
      return {
        etape: 'personnaliser',
        message:
          'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
        compte,
      };
    }
  }
  if (compte.aMotDePasse && s.motDePasse === '') return refus('Saisissez votre mot de passe.');
  if (compte.premierAcces) {
    const raison = refusPersonnalisation(s, compte.aMotDePasse);
    if (raison) return refus(raison);
  }
  const demande: Record<string, string> = {
    identifiant,
    pin_hash_hex: await sv.deriver(s.pin, compte.sel),
    mot_de_passe_hash_hex: s.motDePasse !== '' ? await sv.deriver(s.motDePasse, compte.sel) : '',
    code_invite: compte.code,
    nouveau_sel_hex: '',
    nouveau_pin_hash_hex: '',
    nouveau_mdp_hash_hex: '',
    device_label: sv.libelleAppareil,
  };
  if (compte.premierAcces) {
    const sel = sv.nouveauSel();
    demande.nouveau_sel_hex = sel;
    demande.nouveau_pin_hash_hex = await sv.deriver(s.nouveauPin, sel);
    if (s.nouveauMotDePasse.length >= 6)
      demande.nouveau_mdp_hash_hex = await sv.deriver(s.nouveauMotDePasse, sel);
  }
  const r = await sv.reseau.connexion(demande);
  if (r.statut === null) return refus("Erreur de communication avec l'appareil maître sur le Wi-Fi local.");
  const c = r.corps;
  if (!c || c.ok !== true || !texte(c.token) || !c.compte || typeof c.compte !== 'object') {
    return refus(erreurOu(c, "Connexion refusée par l'appareil maître."));
  }
  return {
    etape: 'connecte',
    jeton: texte(c.token),
    compte: c.compte as Record<string, unknown>,
    structure: c.structure,
  };
}
