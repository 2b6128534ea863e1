import { describe, expect, it } from 'vitest';
import { COMPTE_DIRECT, seConnecter, validerCode, type SaisieConnexion } from './connexion';
import type { Reponse, ReseauWifi } from './reseau';

const json = (statut: number, corps: Record<string, unknown>): Reponse => ({ statut, corps, json: true });

function reseau(reponses: Partial<Record<'rejoindre' | 'sel' | 'connexion', Reponse>>) {
  const appels: { route: string; corps: unknown }[] = [];
  const r = {
    rejoindre: async (code: string, device_label: string) => {
      appels.push({ route: 'rejoindre', corps: { code, device_label } });
      return reponses.rejoindre ?? { statut: null, corps: null, json: false };
    },
    sel: async (identifiant: string) => {
      appels.push({ route: 'sel', corps: identifiant });
      return reponses.sel ?? { statut: null, corps: null, json: false };
    },
    connexion: async (demande: Record<string, string>) => {
      appels.push({ route: 'connexion', corps: demande });
      return reponses.connexion ?? { statut: null, corps: null, json: false };
    },
  } as unknown as ReseauWifi;
  return { r, appels };
}

const services = (r: ReseauWifi) => ({
  reseau: r,
  deriver: async (secret: string, sel: string) => `h(${secret}|${sel})`,
  nouveauSel: () => 'nouveau-sel',
  libelleAppareil: 'Téléphone / Tablette Android',
});

const saisie: SaisieConnexion = {
  identifiant: ' Grace ',
  motDePasse: 'initial1',
  pin: '482615',
  nouveauMotDePasse: 'perso-2026',
  confirmationMotDePasse: 'perso-2026',
  nouveauPin: '736251',
  confirmationPin: '736251',
};
const premierAcces = {
  ...COMPTE_DIRECT,
  identifiant: 'grace',
  nomComplet: 'Grâce',
  sel: 'sel-1',
  premierAcces: true,
  code: '048213',
};

describe('joining the team', () => {
  it('validates a code and learns the account', async () => {
    const { r, appels } = reseau({
      rejoindre: json(200, {
        ok: true,
        identifiant: 'grace',
        nom_complet: 'Grâce Mabiala',
        sel_hex: 'sel-1',
        a_mot_de_passe: true,
        premier_acces: true,
      }),
    });
    const v = await validerCode(r, ' 048213 ', 'Téléphone / Tablette Android');
    expect(v).toEqual({
      ok: true,
      compte: {
        identifiant: 'grace',
        nomComplet: 'Grâce Mabiala',
        sel: 'sel-1',
        aMotDePasse: true,
        premierAcces: true,
        code: '048213',
      },
      message:
        'Invitation validée pour Grâce Mabiala. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
    });
    expect(appels).toEqual([
      { route: 'rejoindre', corps: { code: '048213', device_label: 'Téléphone / Tablette Android' } },
    ]);
  });

  it.each([
    ['12345', undefined, "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire."],
    [
      '123456',
      json(400, { ok: false, erreur: "Code d'invitation incorrect." }),
      "Code d'invitation incorrect.",
    ],
    ['123456', json(200, { ok: true }), "Code d'invitation refusé par l'appareil maître."],
    ['123456', undefined, "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local."],
  ])('refuses %s', async (code, reponse, message) => {
    const { r } = reseau({ rejoindre: reponse });
    expect(await validerCode(r, code, 'x')).toEqual({ ok: false, message });
  });

  it('signs in at the first access with hashes only, new salt and new secrets', async () => {
    const { r, appels } = reseau({
      connexion: json(200, {
        ok: true,
        token: 'jeton',
        compte: { identifiant: 'grace' },
        structure: { nomOrganisme: 'Atelier' },
      }),
    });
    const res = await seConnecter(services(r), premierAcces, saisie);
    expect(res).toEqual({
      etape: 'connecte',
      jeton: 'jeton',
      compte: { identifiant: 'grace' },
      structure: { nomOrganisme: 'Atelier' },
    });
    expect(appels[0].corps).toEqual({
      identifiant: 'grace',
      pin_hash_hex: 'h(482615|sel-1)',
      mot_de_passe_hash_hex: 'h(initial1|sel-1)',
      code_invite: '048213',
      nouveau_sel_hex: 'nouveau-sel',
      nouveau_pin_hash_hex: 'h(736251|nouveau-sel)',
      nouveau_mdp_hash_hex: 'h(perso-2026|nouveau-sel)',
      device_label: 'Téléphone / Tablette Android',
    });
    expect(JSON.stringify(appels)).not.toMatch(/"(482615|736251|initial1|perso-2026)"/);
  });

  it.each([
    [{ identifiant: '  ' }, 'Saisissez votre identifiant collaborateur.'],
    [{ pin: '48261' }, 'Saisissez votre code PIN à 6 chiffres.'],
    [{ motDePasse: '' }, 'Saisissez votre mot de passe.'],
    [
      { nouveauMotDePasse: 'court', confirmationMotDePasse: 'court' },
      'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
    ],
    [{ confirmationMotDePasse: 'autre-chose' }, 'La confirmation du nouveau mot de passe ne correspond pas.'],
    [
      { nouveauMotDePasse: 'initial1', confirmationMotDePasse: 'initial1' },
      'Choisissez un mot de passe différent du mot de passe initial.',
    ],
    [
      { nouveauPin: '73625', confirmationPin: '73625' },
      'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
    ],
    [{ confirmationPin: '736252' }, 'La confirmation du nouveau PIN ne correspond pas.'],
    [
      { nouveauPin: '482615', confirmationPin: '482615' },
      'Choisissez un PIN personnel différent du PIN initial.',
    ],
  ])('refuses %o before any request', async (change, message) => {
    const { r, appels } = reseau({});
    const res = await seConnecter(services(r), premierAcces, { ...saisie, ...change });
    expect(res).toMatchObject({ etape: 'refus', message });
    expect(appels).toEqual([]);
  });

  it('stops a direct sign-in on a first access after the salt request', async () => {
    const { r, appels } = reseau({
      sel: json(200, { ok: true, sel_hex: 'sel-1', a_mot_de_passe: true, premier_acces: true }),
    });
    const res = await seConnecter(services(r), COMPTE_DIRECT, {
      ...saisie,
      nouveauMotDePasse: '',
      nouveauPin: '',
    });
    expect(res).toMatchObject({
      etape: 'personnaliser',
      message:
        'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
      compte: { identifiant: 'grace', sel: 'sel-1', premierAcces: true },
    });
    expect(appels.map((a) => a.route)).toEqual(['sel']);
  });

  it.each([
    [{ sel: json(404, { ok: false }) }, "Compte collaborateur introuvable sur l'appareil maître."],
    [
      {
        sel: json(200, { ok: true, sel_hex: 's' }),
        connexion: json(401, { ok: false, erreur: 'PIN incorrect.' }),
      },
      'PIN incorrect.',
    ],
    [
      { sel: json(200, { ok: true, sel_hex: 's' }), connexion: json(200, { ok: true }) },
      "Connexion refusée par l'appareil maître.",
    ],
    [
      { sel: json(200, { ok: true, sel_hex: 's' }) },
      "Erreur de communication avec l'appareil maître sur le Wi-Fi local.",
    ],
  ])('reports a failed direct sign-in (%#)', async (reponses, message) => {
    const { r } = reseau(reponses);
    expect(await seConnecter(services(r), COMPTE_DIRECT, saisie)).toMatchObject({ etape: 'refus', message });
  });
});
