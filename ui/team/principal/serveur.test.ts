import { describe, expect, it, vi } from 'vitest';
import { lireEntreesRecentes } from '../../store/journal';
import { horlogeParTest, nouvelleBase } from '../../store/outils-test';
import {
  basculerServeur,
  messageDelaiServeur,
  MESSAGE_NAVIGATEUR,
  revoquerAppareil,
  statutAuDemarrage,
  type PontServeur,
} from './serveur';
import { lireStatut, STATUT_ARRETE } from './statut';

horlogeParTest();

const SESSION = {
  token: 'a1b2c3d4e5f6'.padEnd(64, '0'),
  nom_complet: 'Grâce Mabiala',
  identifiant: 'grace',
  role: 'operateur',
  device_label: 'Téléphone / Tablette Android',
  derniere_activite_ms: 1,
};
const ACTIF = JSON.stringify({
  actif: true,
  ip: '192.168.1.20',
  port: 47820,
  url_base: 'http://192.168.1.20:47820',
  sessions: [SESSION],
  revision: 3,
});

function contexte(pont: Partial<PontServeur>, dansHote = true) {
  const db = nouvelleBase();
  const complet: PontServeur = {
    demarrer: async () => ACTIF,
    arreter: async () => {},
    etat: async () => ACTIF,
    revoquer: async () => {},
    ...pont,
  };
  return { db, c: { dansHote, pont: complet, db, utilisateur: 'jean', snapshotJson: async () => '{}' } };
}

describe('the server card', () => {
  it.each([
    ['a start', STATUT_ARRETE, 'demarrer'],
    ['a stop', lireStatut(ACTIF), 'arreter'],
  ] as const)(
    'ends %s the host leaves unanswered with a message, and takes its late answer',
    async (_quoi, avant, commande) => {
      let repondre: () => void = () => undefined;
      const enAttente = new Promise<void>((ok) => (repondre = ok));
      const { db, c } = contexte({
        [commande]: async () => {
          await enAttente;
          return commande === 'demarrer' ? ACTIF : undefined;
        },
      });
      const surReponseTardive = vi.fn();
      const r = await basculerServeur({ ...c, delaiMs: 30, surReponseTardive }, avant);
      expect(r).toEqual({ statut: avant, message: messageDelaiServeur(30) });
      expect(await lireEntreesRecentes(db, 5)).toEqual([]);
      repondre();
      await vi.waitFor(() => expect(surReponseTardive).toHaveBeenCalledTimes(1));
      const tardive = surReponseTardive.mock.calls[0][0];
      expect(tardive.statut.actif).toBe(commande === 'demarrer');
      expect(tardive.message).toMatch(commande === 'demarrer' ? /^Partage Wi-Fi local actif sur / : /arrêté/);
      expect(await lireEntreesRecentes(db, 5)).toHaveLength(1);
    },
  );

  it('says the host did not answer in whole seconds', () => {
    expect(messageDelaiServeur(8000)).toBe(
      "Impossible de basculer le serveur Wi-Fi local : l'application n'a pas répondu en 8 secondes. Patientez un instant puis réessayez ; si rien ne change, redémarrez l'application.",
    );
  });

  it('reports a late refusal of the host as a failure that leaves the status alone', async () => {
    let refuser: () => void = () => undefined;
    const refus = new Promise<never>((_, ko) => (refuser = () => ko(new Error('port occupé'))));
    const { c } = contexte({ demarrer: () => refus });
    const surReponseTardive = vi.fn();
    await basculerServeur({ ...c, delaiMs: 10, surReponseTardive }, STATUT_ARRETE);
    refuser();
    await vi.waitFor(() =>
      expect(surReponseTardive).toHaveBeenCalledWith({
        statut: STATUT_ARRETE,
        message: 'Impossible de basculer le serveur Wi-Fi local : port occupé',
      }),
    );
  });

  it('starts and stops the server with its journal entries', async () => {
    const { db, c } = contexte({});
    const demarre = await basculerServeur(c, STATUT_ARRETE);
    expect(demarre.statut.url_base).toBe('http://192.168.1.20:47820');
    expect(demarre.message).toBe(
      "Partage Wi-Fi local actif sur http://192.168.1.20:47820. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.",
    );
    const arrete = await basculerServeur(c, demarre.statut);
    expect(arrete).toEqual({
      statut: STATUT_ARRETE,
      message: 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
    });
    const entrees = await lireEntreesRecentes(db, 2);
    expect(entrees.map((e) => [e.action, e.cible, e.details])).toEqual([
      ['ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete'],
      ['DEMARRAGE_WIFI_LOCAL', 'http://192.168.1.20:47820', 'actif'],
    ]);
  });

  it('explains itself in a plain browser and reports a refusal without changing the status', async () => {
    expect((await basculerServeur(contexte({}, false).c, STATUT_ARRETE)).message).toBe(MESSAGE_NAVIGATEUR);
    const { db, c } = contexte({
      demarrer: async () => {
        throw new Error('Port 47820 déjà utilisé');
      },
    });
    expect(await basculerServeur(c, STATUT_ARRETE)).toEqual({
      statut: STATUT_ARRETE,
      message: 'Impossible de basculer le serveur Wi-Fi local : Port 47820 déjà utilisé',
    });
    expect(await lireEntreesRecentes(db, 5)).toEqual([]);
  });

  it('cuts one device off at once, keeping the account', async () => {
    const { db, c } = contexte({});
    const r = await revoquerAppareil(c, lireStatut(ACTIF), SESSION);
    expect(r.statut.sessions).toEqual([]);
    expect(r.message).toBe(
      'Appareil « grace (Téléphone / Tablette Android) » déconnecté et révoqué immédiatement.',
    );
    const [e] = await lireEntreesRecentes(db, 1);
    expect([e.action, e.cible, e.details]).toEqual([
      'REVOCATION_APPAREIL_WIFI',
      'grace (Téléphone / Tablette Android)',
      'a1b2c3d4e5',
    ]);
  });

  it('reads the status at start, a failure or garbage as stopped', async () => {
    expect((await statutAuDemarrage(true, contexte({}).c.pont)).actif).toBe(true);
    expect(await statutAuDemarrage(true, contexte({ etat: async () => 'x' }).c.pont)).toEqual(STATUT_ARRETE);
    const enPanne = contexte({ etat: () => Promise.reject(new Error('hôte')) }).c.pont;
    expect(await statutAuDemarrage(true, enPanne)).toEqual(STATUT_ARRETE);
    expect(await statutAuDemarrage(false, contexte({}).c.pont)).toEqual(STATUT_ARRETE);
  });
});
