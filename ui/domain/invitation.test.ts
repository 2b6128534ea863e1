import { describe, expect, it } from 'vitest';
import {
  ajouterInvitation,
  codeDepuisAleatoire,
  creerInvitation,
  heureLocale,
  lienInvitation,
  messageInvitation,
  normaliserInvitations,
  refusInvitation,
  type Invitation,
} from './invitation';

const DEBUT = Date.parse('2026-12-14T13:50:00.000Z');
const compte = {
  id: 'c-1',
  identifiant: 'grace',
  nom_complet: 'Grâce Mabiala',
  telephone_whatsapp: '+242 06 555 12 34',
};
const invitation = (statut: Invitation['statut'] = 'active') => ({
  ...creerInvitation(compte, 'http://192.168.1.20:8787/', '048213', DEBUT),
  statut,
});

describe('invitations', () => {
  it('makes six-digit codes from any 32-bit integer', () => {
    expect(codeDepuisAleatoire(0)).toBe('000000');
    expect(codeDepuisAleatoire(4_294_967_295)).toBe('967295');
    expect(codeDepuisAleatoire(1_000_042)).toBe('000042');
  });

  it('links to the join path on the team address without trailing slashes', () => {
    expect(lienInvitation('http://192.168.1.20:8787///', '048213')).toBe(
      'http://192.168.1.20:8787/rejoindre-equipe?invite=048213',
    );
    const i = invitation();
    expect(i.lien_local).toBe('http://192.168.1.20:8787/rejoindre-equipe?invite=048213');
    expect(i.expire_le).toBe('2026-12-14T14:05:00.000Z');
    expect(i.expire_le_ms).toBe(DEBUT + 900_000);
    expect(i.statut).toBe('active');
  });

  it.each([
    ['valid at 14 min 59 s', 'active', '048213', 899_000, null],
    ['valid at the exact expiry instant', 'active', '048213', 900_000, null],
    ['typed with spaces', 'active', ' 048213 ', 60_000, null],
    [
      'expired at 15 min 1 s though still active',
      'active',
      '048213',
      901_000,
      'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    ],
    ['wrong code', 'active', '048214', 60_000, "Code d'invitation incorrect."],
    ['used, before its time ran out', 'consommee', '048213', 60_000, 'Cette invitation a déjà été utilisée.'],
    ['cancelled, before any time check', 'annulee', '048213', 999_000, 'Cette invitation a été annulée.'],
  ] as const)('%s', (_nom, statut, code, apresMs, attendu) => {
    expect(refusInvitation(invitation(statut), code, DEBUT + apresMs)).toBe(attendu);
  });

  it('keeps the newest 30: the 31st pushes the oldest out', () => {
    let liste: Invitation[] = [];
    for (let n = 0; n < 31; n += 1)
      liste = ajouterInvitation(liste, { ...invitation(), code: String(n).padStart(6, '0') });
    expect(liste).toHaveLength(30);
    expect(liste[0].code).toBe('000030');
    expect(liste.at(-1)?.code).toBe('000001');
  });

  it('reads a stored list leniently', () => {
    expect(normaliserInvitations('x')).toEqual([]);
    expect(normaliserInvitations([null, 3, { code: '1' }, invitation()])).toEqual([invitation()]);
  });

  it('writes the eighteen-line message, with a generic network name when none is typed', () => {
    const contexte = {
      nomProduit: 'TEKVOR Atelix Pro',
      invitation: invitation(),
      nomWifi: 'Wi-Fi Équipe',
      nomProprietaire: 'Jean Okemba',
      heureExpiration: '14:05',
    };
    const lignes = messageInvitation(contexte).split('\n');
    expect(lignes).toHaveLength(18);
    expect(lignes[2]).toBe('Bonjour *Grâce Mabiala*,');
    expect(lignes[7]).toBe(
      "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage local actif.",
    );
    expect(lignes[10]).toBe('http://192.168.1.20:8787/rejoindre-equipe?invite=048213');
    expect(lignes[11]).toBe("Code d'invitation : *048213*");
    expect(lignes[12]).toBe("Valable jusqu'à *14:05*, soit 15 minutes après sa génération.");
    expect(lignes[17]).toBe('Si votre invitation a expiré, demandez-en une nouvelle à Jean Okemba.');
    const sansReseau = messageInvitation({ ...contexte, nomWifi: '' }).split('\n');
    expect(sansReseau[7]).toContain("Connectez votre appareil à le réseau Wi-Fi de l'équipe.");
  });

  it('shows the expiry in local hours and minutes', () => {
    const d = new Date(2026, 11, 14, 9, 5);
    expect(heureLocale(d.toISOString())).toBe('09:05');
  });
});
