/* global document, window -- used inside page.evaluate, which runs in the page */
// A shop at work: the owner's real desktop window shares the team over its own server, and
// collaborators' phones (headless Chromium, on a team address that is not loopback) join with an
// invitation. The phone's ticket reaches the owner's list and journal; saves made while the phone
// is cut off arrive once, in order; the owner and the phone editing the same ticket end in the
// phone's conflict dialog; a reader cannot write, and the owner cuts a device off.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fenetreDeSuite } from './harness.mjs';
import {
  apresRendu,
  attendreTexte,
  choisir,
  cliquer,
  creerProprietaire,
  saisir,
  saisirChamp,
  texte,
} from './actionsFenetre.mjs';
import {
  HOTE_EQUIPE,
  NOM_MODULE_TICKETS,
  lancerNavigateurTelephones,
  nouveauTelephone,
  nouveauTicket,
  ouvrirApresPersonnalisation,
  ouvrirTickets,
  validerEtPersonnaliser,
  ecritureALaMain,
  deuxSaisiesHorsLigne,
} from '../browser/telephone.mjs';
import { capture } from '../browser/outils.mjs';

const PIN_PROPRIETAIRE = '305917';
const PORT = 47820;
const ADRESSE = `http://${HOTE_EQUIPE}:${PORT}`;

/** Every ticket of the owner's store, read in the window. */
const ticketsChezLeProprietaire = (s) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const demande = indexedDB.open('tekvor_com_tekvor_atelix');
     demande.onerror = () => fini(null);
     demande.onsuccess = () => {
       const lecture = demande.result.transaction('interventions_it').objectStore('interventions_it').getAll();
       lecture.onsuccess = () => {
         demande.result.close();
         fini(lecture.result);
       };
     };`,
  );
const ticketChezLeProprietaire = async (s, client) =>
  (await ticketsChezLeProprietaire(s)).find((t) => t.nom_client === client) ?? null;

/** Opens the owner's module 1 and waits for its heading. */
async function ouvrirTicketsProprietaire(s) {
  assert.ok(await cliquer(s, NOM_MODULE_TICKETS));
  await s.attendre(
    () => s.exec(`return document.querySelector('h1')?.textContent === arguments[0]`, [NOM_MODULE_TICKETS]),
    { quoi: 'le module 1 du propriétaire' },
  );
}

/** The rows of the owner's audit journal as shown: [user, action, target]. */
const lignesJournal = (s) =>
  s.exec(
    `return [...document.querySelectorAll('.journal tbody tr')].map((tr) =>
       [...tr.children].slice(1, 4).map((td) => td.textContent));`,
  );

/** Creates a collaborator on the team screen; returns the code of the invitation it shows. */
async function creerCollaborateur(s, { nom, identifiant, role }) {
  assert.ok(await saisir(s, 'Nom complet *', nom));
  assert.ok(await saisir(s, 'Identifiant *', identifiant));
  assert.ok(await saisir(s, 'Mot de passe *', 'initial1'));
  assert.ok(await saisir(s, 'PIN (6 chiffres) *', '482615'));
  assert.ok(await choisir(s, 'Rôle', role));
  assert.ok(await cliquer(s, 'Créer collaborateur & invitation 15 min'));
  await attendreTexte(s, 'Collaborateur créé (premier accès protégé). Invitation ');
  return (await texte(s)).match(/Collaborateur créé \(premier accès protégé\)\. Invitation (\d{6})/)[1];
}

/** The invitation's QR image from the window, drawn at its screen size and read by zbarimg. */
async function lireQrFenetre(s, navigateur) {
  const source = await s.exec(
    `return document.querySelector('img[alt^="QR Code invitation"]')?.getAttribute('src') ?? null`,
  );
  assert.ok(source, "the invitation's QR code");
  const contexte = await navigateur.newContext({ viewport: { width: 240, height: 240 } });
  try {
    const page = await contexte.newPage();
    await page.setContent(
      `<body style="margin:0;background:#fff"><img src="${source}" width="176" height="176" style="margin:12px"></body>`,
    );
    const fichier = join(mkdtempSync(join(tmpdir(), 'tekvor-qr-')), 'qr.png');
    writeFileSync(fichier, await page.screenshot());
    return execFileSync('zbarimg', ['--quiet', '--raw', fichier], { encoding: 'utf8' }).trim();
  } finally {
    await contexte.close();
  }
}

const INITIAL = { motDePasse: 'initial1', pin: '482615' };

describe("l'équipe sur le Wi-Fi : la fenêtre du propriétaire et des téléphones", { timeout: 600_000 }, () => {
  const s = fenetreDeSuite();
  let navigateur;
  let telephone;

  before(async () => {
    navigateur = await lancerNavigateurTelephones();
  });
  after(async () => {
    await navigateur?.close();
  });

  it("a phone joins with its invitation; its ticket reaches the owner's list and journal", async () => {
    assert.ok(await creerProprietaire(s, PIN_PROPRIETAIRE));
    assert.ok(await cliquer(s, 'Équipe'));
    await attendreTexte(s, 'Partage Wi-Fi local multi-appareils');
    const code = await creerCollaborateur(s, {
      nom: 'Grâce Mabiala',
      identifiant: 'grace',
      role: 'operateur',
    });
    // While the sharing is stopped the invitation offers no link a phone could not open.
    assert.match(await texte(s), /Le partage Wi-Fi local est arrêté/);
    assert.doesNotMatch(await texte(s), /tekvor:|Lien exact/);
    assert.ok(await cliquer(s, 'Activer le partage et afficher le lien'));
    await attendreTexte(s, `Actif · http://`);
    const lien = (await texte(s)).match(/Lien exact : (\S+)/)[1];
    assert.match(lien, new RegExp(`^http://[^\\s]+:${PORT}/rejoindre-equipe\\?invite=${code}$`));
    assert.equal(await lireQrFenetre(s, navigateur), lien);

    telephone = await nouveauTelephone(navigateur);
    const { page } = telephone;
    await page.goto(`${ADRESSE}/rejoindre-equipe?invite=${code}`);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    assert.equal(await page.getByLabel("Code d'invitation à 6 chiffres *").inputValue(), code);
    await validerEtPersonnaliser(page, {
      nom: 'Grâce Mabiala',
      initial: INITIAL,
      personnel: { motDePasse: 'perso-2026', pin: '736251' },
    });
    await ouvrirApresPersonnalisation(page);
    await page.getByText('Connecté au Wi-Fi équipe').waitFor();

    // The owner watches module 1 while the phone saves.
    await ouvrirTicketsProprietaire(s);
    await ouvrirTickets(page);
    await nouveauTicket(page, 'Cabinet Mavoungou', { enregistrer: false });
    const debut = Date.now();
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).last().click();
    await s
      .attendre(async () => (await texte(s)).includes('Cabinet Mavoungou'), {
        delai: Number(process.env.DELAI_DEBUG ?? 3000),
        pas: 50,
        quoi: 'le ticket du téléphone dans la liste du propriétaire (3 s)',
      })
      .catch(async (e) => {
        console.log('DEBUG store', JSON.stringify(await ticketChezLeProprietaire(s, 'Cabinet Mavoungou')));
        await capture(page, 'debug-tel.png');
        await s.screenshot('debug-fen.png');
        console.log('DEBUG tel', await page.evaluate(() => document.body.innerText));
        throw e;
      });
    console.log(`phone save → owner's list: ${Date.now() - debut} ms`);
    await page.getByText('Enregistrement créé avec succès.').waitFor();
    await capture(page, 'equipe-wifi-telephone-liste.png');
    await apresRendu(s);
    await s.screenshot('equipe-wifi-proprietaire-liste.png');

    assert.ok(await cliquer(s, 'Audit'));
    await attendreTexte(s, "Journal d'audit chaîné (SHA-256)");
    const creation = await s.attendre(
      async () => (await lignesJournal(s)).find(([, action]) => action === 'CREATION'),
      { quoi: "l'entrée CREATION du journal" },
    );
    assert.equal(creation[0], 'grace');
    assert.ok(await cliquer(s, "Vérifier l'intégrité SHA-256"));
    await attendreTexte(s, 'Chaîne SHA-256 intacte');
    assert.deepEqual(telephone.erreurs, []);
  });

  it('saves made while the phone is cut off arrive once, in order', async () => {
    const { page } = telephone;
    await ouvrirTicketsProprietaire(s);
    await deuxSaisiesHorsLigne(page);

    await s.attendre(
      async () => {
        const liste = await texte(s);
        return liste.includes('Pharmacie du Plateau') && liste.includes('Hôtel Olympic');
      },
      { quoi: 'les deux tickets hors ligne dans la liste du propriétaire' },
    );
    const tickets = await ticketsChezLeProprietaire(s);
    assert.deepEqual(tickets.map((x) => x.nom_client).sort(), [
      'Cabinet Mavoungou',
      'Hôtel Olympic',
      'Pharmacie du Plateau',
    ]);
    // The journal, newest first, holds one creation per ticket, in the phone's order.
    const client = Object.fromEntries(tickets.map((x) => [`interventions_it:${x.id}`, x.nom_client]));
    assert.ok(await cliquer(s, 'Audit'));
    const creations = await s.attendre(
      async () => {
        const c = (await lignesJournal(s)).filter(([, action]) => action === 'CREATION');
        return c.length === 3 && c;
      },
      { quoi: 'trois entrées CREATION' },
    );
    assert.deepEqual(
      creations.map(([utilisateur, , cible]) => [utilisateur, client[cible]]),
      [
        ['grace', 'Hôtel Olympic'],
        ['grace', 'Pharmacie du Plateau'],
        ['grace', 'Cabinet Mavoungou'],
      ],
    );
  });

  it('the owner and the phone edit one ticket: the phone keeps its version, the owner gets n + 2', async () => {
    const { page } = telephone;
    const avant = await ticketChezLeProprietaire(s, 'Hôtel Olympic');
    const n = avant.version_enregistrement;

    // The phone opens the ticket for editing first.
    await page.getByText(avant.numero_ticket).first().click();
    await page.getByRole('button', { name: 'Modifier' }).first().click();
    await page.getByLabel(/^Panne & observations/).fill('Écran remplacé, client prévenu');
    await capture(page, 'equipe-wifi-telephone-formulaire.png');

    // The owner edits the same ticket in the window and saves.
    await ouvrirTicketsProprietaire(s);
    // The list reads its records after the heading shows: wait for the row.
    await s.attendre(
      () =>
        s.exec(
          `const ligne = [...document.querySelectorAll('tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
           const bouton = ligne && [...ligne.querySelectorAll('button')].find((b) => b.getAttribute('aria-label') === 'Modifier');
           bouton?.click();
           return !!bouton;`,
          ['Hôtel Olympic'],
        ),
      { quoi: 'le bouton Modifier du ticket chez le propriétaire' },
    );
    await attendreTexte(s, 'Modifier — Ticket IT');
    assert.ok(await saisirChamp(s, 'Panne & observations', 'Attente pièce (propriétaire)'));
    assert.ok(await cliquer(s, 'Mettre à jour'));
    await attendreTexte(s, 'Modifications enregistrées.');

    // Once the server holds the owner's version, the phone's save is refused as a conflict.
    const jeton = () => page.evaluate(() => sessionStorage.getItem('tekvor-wifi-secondary-token'));
    const cle = await jeton();
    await s.attendre(
      async () => {
        const copie = await page.evaluate(async (j) => {
          const r = await fetch('/api/wifi/snapshot', { headers: { Authorization: `Bearer ${j}` } });
          return r.json();
        }, cle);
        return copie.tables.interventions_it.find((x) => x.id === avant.id)?.version_enregistrement === n + 1;
      },
      { quoi: 'la version du propriétaire sur le serveur' },
    );
    await page.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
    const dialogue = page.getByRole('dialog');
    await dialogue.getByRole('button', { name: 'Garder ma version locale' }).waitFor();
    await capture(page, 'equipe-wifi-telephone-conflit.png');
    await dialogue.getByRole('button', { name: 'Garder ma version locale' }).click();

    const apres = await s.attendre(
      async () => {
        const t = await ticketChezLeProprietaire(s, 'Hôtel Olympic');
        return t?.version_enregistrement === n + 2 && t;
      },
      { quoi: 'la version n + 2 chez le propriétaire' },
    );
    assert.equal(apres.observations, 'Écran remplacé, client prévenu');
    assert.deepEqual(telephone.erreurs, []);
    await telephone.contexte.close();
  });

  it("keeps a reader to reading; the owner's device list cuts a phone off", async () => {
    assert.ok(await cliquer(s, 'Équipe'));
    await attendreTexte(s, 'Partage Wi-Fi local multi-appareils');
    const code = await creerCollaborateur(s, { nom: 'Inès Nkounkou', identifiant: 'ines', role: 'lecteur' });
    const lecteur = await nouveauTelephone(navigateur);
    const { page } = lecteur;
    await page.goto(`${ADRESSE}/rejoindre-equipe?invite=${code}`);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
    await validerEtPersonnaliser(page, {
      nom: 'Inès Nkounkou',
      initial: INITIAL,
      personnel: { motDePasse: 'lecture-1', pin: '250913' },
    });
    await ouvrirApresPersonnalisation(page);
    await ouvrirTickets(page);
    await page.getByText('Total (3)').waitFor();
    assert.equal(await page.getByRole('button', { name: 'Ajouter Ticket IT' }).count(), 0);
    const statut = await ecritureALaMain(page);
    assert.equal(statut, 403);

    // The owner sees the reader's device and cuts it off.
    const ligneInes = `const ligne = [...document.querySelectorAll('.appareils-connectes tbody tr')].find((tr) => tr.textContent.includes('(ines)'));`;
    await s.attendre(() => s.exec(`${ligneInes} return !!ligne;`), {
      quoi: "l'appareil de la lectrice dans la liste du propriétaire",
    });
    await s.exec(`${ligneInes} ligne.scrollIntoView({ block: 'center' }); return true;`);
    await apresRendu(s);
    await s.screenshot('equipe-wifi-proprietaire-appareils.png');
    await s.exec(`${ligneInes} ligne.querySelector('button').click(); return true;`);
    await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor({ timeout: 20_000 });
    assert.notEqual((await page.getByRole('alert').first().textContent()).trim(), '');
    await capture(page, 'equipe-wifi-telephone-revoque.png');
    await s.attendre(async () => !(await texte(s)).includes('(ines)'), {
      quoi: "la disparition de l'appareil révoqué",
    });
    assert.ok(await cliquer(s, 'Audit'));
    await s.attendre(
      async () => (await lignesJournal(s)).some(([, action]) => action === 'REVOCATION_APPAREIL_WIFI'),
      { quoi: "l'entrée REVOCATION_APPAREIL_WIFI" },
    );
    assert.deepEqual(lecteur.erreurs, []);
    await lecteur.contexte.close();
  });
});
