/* global window -- used inside page.evaluate, which runs in the page */
// A collaborator's phone against the real team server (the host's own server code over the
// embedded interface, driven line by line as the desktop host drives it), reached by a name that
// is not loopback, so that the page is not a secure context: no web crypto, no randomUUID. The
// phone joins with an invitation code, personalises its password and PIN (hashed on the device),
// saves a ticket that the principal's pull receives under its name, then saves two more while
// its requests fail: both arrive once, in order, when the link comes back.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { createInterface } from 'node:readline';
import { capture } from './outils.mjs';
import {
  HOTE_EQUIPE as HOTE,
  lancerNavigateurTelephones,
  nouveauTelephone,
  nouveauTicket,
  ouvrirApresPersonnalisation,
  ouvrirTickets,
  validerEtPersonnaliser,
  ecritureALaMain,
  deuxSaisiesHorsLigne,
} from './telephone.mjs';

const SERVEUR =
  process.env.TEKVOR_SERVEUR_EQUIPE_TESTS ??
  new URL('../../../build/tests/wifi/wifi_team_server_for_tests', import.meta.url).pathname;

const hache = (secret, sel) =>
  pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');

function portLibre() {
  return new Promise((ok) => {
    const s = createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });
}

/** The server process, its answers read line by line. */
async function demarrerServeur(port) {
  const processus = spawn(SERVEUR, [String(port)], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lignes = createInterface({ input: processus.stdout });
  const attentes = [];
  lignes.on('line', (l) => attentes.shift()?.(JSON.parse(l)));
  const lire = () => new Promise((ok) => attentes.push(ok));
  const statut = await lire();
  const commande = (texte) => {
    const reponse = lire();
    processus.stdin.write(`${texte}\n`);
    return reponse;
  };
  return {
    statut,
    snapshot: (s) => commande(`snapshot ${JSON.stringify(s)}`),
    tirer: () => commande('tirer'),
    revoquer: (token) => commande(`revoquer ${token}`),
    arreter: () => new Promise((ok) => processus.once('exit', ok) && processus.stdin.end()),
  };
}

/** The principal's copy: the owner, Grâce on first access with her invitation, and `autres`. */
function snapshotDeBase(sel, code, maintenant, autres = []) {
  const snapshot = {
    app_nom: 'TEKVOR Atelix Pro',
    app_version: '1.0.1',
    structure: { nomOrganisme: 'Atelier Mpila', devise: 'FCFA' },
    comptes: [
      { id: 'p', identifiant: 'jean', nom_complet: 'Jean Okemba', role: 'proprietaire', actif: true },
      {
        id: 'c-grace',
        identifiant: 'grace',
        nom_affiche: 'grace',
        nom_complet: 'Grâce Mabiala',
        role: 'operateur',
        sel_hex: sel,
        pin_hash_hex: hache('482615', sel),
        mot_de_passe_hash_hex: hache('initial1', sel),
        actif: true,
        premier_acces: true,
      },
    ],
    invitations: [
      {
        code,
        collaborateur_id: 'c-grace',
        identifiant: 'grace',
        nom_complet: 'Grâce Mabiala',
        statut: 'active',
        expire_le: new Date(maintenant + 900_000).toISOString(),
        expire_le_ms: maintenant + 900_000,
      },
    ],
    tables: {
      interventions_it: [],
      catalogue_services: [],
      stocks_materiel: [],
      clients_parcs: [],
      caisse_it: [],
    },
    tombstones: [],
  };
  snapshot.comptes.push(...autres);
  return snapshot;
}

describe('un collaborateur sur le Wi-Fi de l’équipe', { timeout: 600_000 }, () => {
  let serveur;
  let navigateur;
  let port;
  const sel = randomBytes(16).toString('hex');
  const code = String(randomBytes(4).readUInt32BE() % 1_000_000).padStart(6, '0');

  before(async () => {
    assert.ok(existsSync(SERVEUR), `${SERVEUR} is missing: the test command builds it with the host`);
    port = await portLibre();
    serveur = await demarrerServeur(port);
    const maintenant = Date.now();
    const reponse = await serveur.snapshot(snapshotDeBase(sel, code, maintenant));
    assert.equal(reponse.ok, true);
    navigateur = await lancerNavigateurTelephones();
  });

  after(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('joins, personalises, saves a ticket, and replays two offline saves in order', async () => {
    const { contexte, page, erreurs } = await nouveauTelephone(navigateur);
    await page.goto(`http://${HOTE}:${port}/rejoindre-equipe?invite=${code}`);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    assert.deepEqual(
      await page.evaluate(() => [window.isSecureContext, typeof crypto.subtle, typeof crypto.randomUUID]),
      [false, 'undefined', 'undefined'],
    );
    await page.getByText('TEKVOR Atelix Pro · Atelier Mpila').waitFor();
    assert.equal(await page.getByLabel("Code d'invitation à 6 chiffres *").inputValue(), code);
    await capture(page, 'collaborateur-rejoindre-telephone.png');
    await validerEtPersonnaliser(page, {
      nom: 'Grâce Mabiala',
      initial: { motDePasse: 'initial1', pin: '482615' },
      personnel: { motDePasse: 'perso-2026', pin: '736251' },
    });
    await capture(page, 'collaborateur-premier-acces-telephone.png');
    const duree = await ouvrirApresPersonnalisation(page);
    console.log(`sign-in with four PBKDF2 derivations without web crypto: ${duree} ms`);
    await page.getByText('Connecté au Wi-Fi équipe').waitFor();
    await capture(page, 'collaborateur-accueil-telephone.png');

    // The personalised account reaches the principal with the next pull.
    const apresConnexion = await serveur.tirer();
    const grace = apresConnexion.comptes_maj.find((c) => c.identifiant === 'grace');
    assert.equal(grace.premier_acces, false);
    assert.notEqual(grace.sel_hex, sel);
    assert.equal(grace.pin_hash_hex, hache('736251', grace.sel_hex));

    await ouvrirTickets(page);
    await nouveauTicket(page, 'Cabinet Mavoungou');
    await page.getByText('Enregistrement créé avec succès.').waitFor();
    await page.getByText('Total (1)').waitFor();
    await capture(page, 'collaborateur-liste-telephone.png');
    const premier = await serveur.tirer();
    assert.deepEqual(
      premier.mutations.map((m) => [m.type, m.table, m.utilisateur, m.record.nom_client]),
      [['upsert', 'interventions_it', 'grace', 'Cabinet Mavoungou']],
    );

    // The link drops: two saves wait in the queue, shown at once, then arrive once, in order.
    await deuxSaisiesHorsLigne(page, async () => {
      await page.getByText('Total (3)').waitFor();
      await capture(page, 'collaborateur-hors-ligne-telephone.png');
    });
    const rejoues = await serveur.tirer();
    assert.deepEqual(
      rejoues.mutations.map((m) => m.record.nom_client),
      ['Pharmacie du Plateau', 'Hôtel Olympic'],
    );
    assert.deepEqual((await serveur.tirer()).mutations, []);
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });

  it('keeps a reader to reading, refused by the server too, and sends a revoked device back', async () => {
    const selInes = randomBytes(16).toString('hex');
    const ines = {
      id: 'c-ines',
      identifiant: 'ines',
      nom_affiche: 'ines',
      nom_complet: 'Inès Nkounkou',
      role: 'lecteur',
      sel_hex: selInes,
      pin_hash_hex: hache('250913', selInes),
      mot_de_passe_hash_hex: hache('lecture-1', selInes),
      actif: true,
      premier_acces: false,
    };
    assert.equal((await serveur.snapshot(snapshotDeBase(sel, code, Date.now(), [ines]))).ok, true);
    const { contexte, page } = await nouveauTelephone(navigateur);
    await page.goto(`http://${HOTE}:${port}/`);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    await page.getByRole('tab', { name: 'Connexion directe' }).click();
    await page.getByLabel('Identifiant collaborateur *').fill('Ines');
    await page.getByLabel('Mot de passe personnel *').fill('lecture-1');
    await page.getByLabel('Code PIN personnel à 6 chiffres *').fill('250913');
    await page.getByRole('button', { name: "Se connecter à l'équipe" }).click();
    await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 60_000 });
    await page.getByText('Inès Nkounkou (Lecteur)', { exact: false }).first().waitFor();
    await ouvrirTickets(page);
    assert.equal(await page.getByRole('button', { name: 'Ajouter Ticket IT' }).count(), 0);

    // Even a hand-made request is refused by the server.
    const statut = await ecritureALaMain(page);
    assert.equal(statut, 403);

    // The owner cuts the device off: at its next refresh the phone is back on the join screen.
    const { sessions } = await serveur.tirer();
    const session = sessions.find((s) => s.identifiant === 'ines');
    assert.ok(session, 'the reader has a session');
    assert.equal((await serveur.revoquer(session.token)).ok, true);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor({ timeout: 20_000 });
    assert.notEqual((await page.getByRole('alert').first().textContent()).trim(), '');
    assert.equal(await page.evaluate(() => sessionStorage.getItem('tekvor-wifi-secondary-token')), null);
    await capture(page, 'collaborateur-revoque-telephone.png');
    await contexte.close();
  });
});
