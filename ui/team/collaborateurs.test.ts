import { describe, expect, it } from 'vitest';
import type { Compte } from '../domain/compte';
import type { Invitation } from '../domain/invitation';
import { lireComptes } from '../store/comptes';
import { lireInvitations } from '../store/equipe';
import { lireEntreesRecentes, verifierJournal } from '../store/journal';
import { horlogeParTest, nouvelleBase } from '../store/outils-test';
import {
  basculerAcces,
  creerCollaborateur,
  inviterDeNouveau,
  verifierCode,
  type ServicesEquipe,
} from './collaborateurs';

horlogeParTest();

const DEBUT = Date.parse('2026-12-14T10:00:00.000Z');

function services(aleatoires: number[] = [48213]) {
  const db = nouvelleBase();
  let maintenant = DEBUT;
  let n = 0;
  const s: ServicesEquipe = {
    db,
    // A cheap stand-in for PBKDF2: what matters here is which secret and salt were used.
    deriver: async (secret, sel) => `h(${secret},${sel})`,
    nouveauSel: () => 'ab'.repeat(16),
    aleatoire32: () => aleatoires[n++ % aleatoires.length],
    nouvelUuid: () => `uuid-${n}`,
    maintenantMs: () => maintenant,
  };
  return { s, db, avancer: (ms: number) => (maintenant += ms) };
}

const proprietaire: Compte = {
  id: 'p',
  identifiant: 'jean',
  nom_affiche: 'jean',
  nom_complet: 'Jean Okemba',
  role: 'proprietaire',
  sel_hex: '00'.repeat(16),
  pin_hash_hex: 'x',
  actif: true,
  cree_le: '2026-12-01T08:00:00.000Z',
};

const saisie = {
  nomComplet: 'Grâce Mabiala',
  identifiant: ' Grace ',
  motDePasse: 'initial1',
  pin: '482615',
  role: 'operateur',
  telephoneWhatsapp: '+242 06 555 12 34',
};
const ADRESSE = 'http://192.168.1.20:8787';

describe('team on the principal', () => {
  it('creates a collaborator with hashed secrets, an invitation and a journal entry, together', async () => {
    const { s, db } = services();
    await db.comptes.put({ ...proprietaire });
    const r = await creerCollaborateur(s, saisie, [], ADRESSE, 'jean');
    expect(r.message).toBe(
      'Collaborateur créé (premier accès protégé). Invitation 048213 valable 15 minutes prête.',
    );
    const grace = (await lireComptes(db)).find((c) => c.identifiant === 'grace');
    expect(grace).toMatchObject({
      nom_affiche: 'grace',
      nom_complet: 'Grâce Mabiala',
      role: 'operateur',
      actif: true,
      premier_acces: true,
      pin_hash_hex: `h(482615,${'ab'.repeat(16)})`,
      mot_de_passe_hash_hex: `h(initial1,${'ab'.repeat(16)})`,
    });
    expect(JSON.stringify(grace)).not.toContain('"482615"');
    expect(await lireInvitations(db)).toEqual([r.invitation]);
    expect(r.invitation?.lien_local).toBe(`${ADRESSE}/rejoindre-equipe?invite=048213`);
    const [entree] = await lireEntreesRecentes(db, 1);
    expect(entree).toMatchObject({
      action: 'AJOUT_COLLABORATEUR',
      utilisateur: 'jean',
      cible: 'grace',
      details: 'operateur',
    });
    expect((await verifierJournal(db)).intact).toBe(true);
  });

  it('refuses a duplicate in capitals and changes nothing', async () => {
    const { s, db } = services();
    await db.comptes.put({ ...proprietaire });
    const premier = await creerCollaborateur(s, saisie, [], ADRESSE, 'jean');
    const r = await creerCollaborateur(
      s,
      { ...saisie, identifiant: 'GRACE' },
      premier.invitations,
      ADRESSE,
      'jean',
    );
    expect(r).toMatchObject({ ok: false, message: 'Cet identifiant existe déjà sur cet appareil.' });
    expect(await lireComptes(db)).toHaveLength(2);
    expect(await lireInvitations(db)).toHaveLength(1);
  });

  it('revokes and reactivates a collaborator, never the owner', async () => {
    const { s, db } = services();
    await db.comptes.put({ ...proprietaire });
    await creerCollaborateur(s, saisie, [], ADRESSE, 'jean');
    const grace = (await lireComptes(db)).find((c) => c.identifiant === 'grace')!;
    expect((await basculerAcces(s, grace, [], 'jean')).message).toBe('Accès de grace révoqué immédiatement.');
    expect((await basculerAcces(s, grace, [], 'jean')).message).toBe('Compte grace réactivé.');
    const actions = (await lireEntreesRecentes(db, 2)).map((e) => e.action);
    expect(actions.sort()).toEqual(['REACTIVATION_COLLAB', 'REVOCATION_COLLAB']);
    expect((await basculerAcces(s, proprietaire, [], 'jean')).ok).toBe(false);
    expect((await lireComptes(db)).find((c) => c.id === 'p')?.actif).toBe(true);
  });

  it('checks a code once: the newest match is used up, a second check is refused', async () => {
    const { s, db, avancer } = services([111111, 222222, 111111]);
    await db.comptes.put({ ...proprietaire });
    const cree = await creerCollaborateur(s, saisie, [], ADRESSE, 'jean');
    const grace = (await lireComptes(db)).find((c) => c.identifiant === 'grace')!;
    const deux = await inviterDeNouveau(s, grace, cree.invitations, ADRESSE);
    const trois = await inviterDeNouveau(s, grace, deux.invitations, ADRESSE);
    expect(trois.message).toBe('Nouvelle invitation 15 minutes générée pour Grâce Mabiala : code 111111.');
    avancer(60_000);
    const ok = await verifierCode(s, ' 111111 ', trois.invitations);
    expect(ok.message).toBe(
      'Invitation 111111 vérifiée et validée pour Grâce Mabiala (grace). Ce collaborateur peut se connecter.',
    );
    const stockees: Invitation[] = await lireInvitations(db);
    expect(stockees.map((i) => i.statut)).toEqual(['consommee', 'active', 'active']);
    const [entree] = await lireEntreesRecentes(db, 1);
    expect(entree).toMatchObject({
      action: 'INVITATION_VALIDEE',
      utilisateur: 'grace',
      cible: '111111',
      details: '15min_ok',
    });
    expect((await verifierCode(s, '111111', ok.invitations)).message).toBe(
      'Cette invitation a déjà été utilisée.',
    );
  });

  it.each([
    ['12345', "Saisissez le code d'invitation à 6 chiffres."],
    ['999999', "Aucun code d'invitation correspondant trouvé sur cet appareil maître."],
  ])('refuses the code %s', async (code, message) => {
    const { s } = services();
    expect((await verifierCode(s, code, [])).message).toBe(message);
  });
});
