/* global document, window -- used inside page.evaluate, which runs in the page */
// The Windows exe under wine, its window being Debian's Chromium (headless) in application mode
// on the exe's own loopback server: the owner's set-up, a ticket still there after a restart of
// the exe, a list PDF saved through the bridge into the prefix's Documents folder, a phone
// joining the exe's team server with an invitation, and the bridge refusing a call without the
// launch secret. Run by scripts/test-windows.sh (TEKVOR_WINDOWS_EXE, WINEPREFIX).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { capture } from '../browser/outils.mjs';
import {
  HOTE_EQUIPE,
  NOM_MODULE_TICKETS,
  lancerNavigateurTelephones,
  nouveauTelephone,
  nouveauTicket,
  ouvrirApresPersonnalisation,
  validerEtPersonnaliser,
} from '../browser/telephone.mjs';

const EXE = process.env.TEKVOR_WINDOWS_EXE;
const PREFIXE = process.env.WINEPREFIX;
const PORT_FENETRE = 47810;
const PORT_EQUIPE = 47820;
const PORT_CDP = 9347;
const PIN = '305917';

/** One run of the exe under wine, its Chromium reachable over the DevTools protocol. */
async function lancerExe(profil) {
  const sortie = [];
  const processus = spawn('wine', [EXE], {
    env: {
      ...process.env,
      TEKVOR_NAVIGATEUR: 'Z:\\usr\\lib\\chromium\\chromium',
      // The last --user-data-dir wins: a Linux folder for the Linux browser.
      TEKVOR_NAVIGATEUR_OPTIONS: `--headless --no-sandbox --disable-gpu --remote-debugging-port=${PORT_CDP} --user-data-dir=${profil}`,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  processus.stdout.on('data', (d) => sortie.push(String(d)));
  processus.stderr.on('data', (d) => sortie.push(String(d)));
  const fin = new Promise((resoudre) => processus.on('exit', (code) => resoudre(code)));
  const debut = Date.now();
  let navigateur;
  while (!navigateur) {
    if (Date.now() - debut > 90_000) throw new Error(`la fenêtre ne vient pas :\n${sortie.join('')}`);
    try {
      navigateur = await chromium.connectOverCDP(`http://127.0.0.1:${PORT_CDP}`);
    } catch {
      await new Promise((r) => setTimeout(r, 300));
    }
  }
  let page;
  while (!page) {
    page = navigateur
      .contexts()
      .flatMap((c) => c.pages())
      .find((p) => p.url().startsWith(`http://127.0.0.1:${PORT_FENETRE}/`));
    if (!page) await new Promise((r) => setTimeout(r, 200));
  }
  await page.waitForLoadState('load');
  return { processus, fin, navigateur, page, sortie, demarrage: Date.now() - debut };
}

/**
 * Closes the window as the user does and waits for the exe to end by itself; then ends the
 * browser, which a DevTools connection keeps alive when headless (a real window ends with its
 * last page).
 */
async function fermer(run) {
  // As the user's click on the window's cross: the page goes away and says so.
  await run.page.close({ runBeforeUnload: true }).catch(() => undefined);
  const code = await Promise.race([run.fin, new Promise((r) => setTimeout(() => r('délai'), 45_000))]);
  const cdp = await run.navigateur.newBrowserCDPSession().catch(() => undefined);
  await cdp?.send('Browser.close').catch(() => undefined);
  await run.navigateur.close().catch(() => undefined);
  return code;
}

/** Opens module 1 from the desktop menu. */
async function ouvrirTicketsBureau(page) {
  await page.getByRole('button', { name: NOM_MODULE_TICKETS }).first().click();
  await page.getByRole('heading', { name: NOM_MODULE_TICKETS, level: 1 }).waitFor();
}

/** A raw request to the window's server, with exactly the headers given. */
function brut(chemin, entetes, corps = '') {
  return new Promise((resoudre, rejeter) => {
    const r = request(
      {
        host: '127.0.0.1',
        port: PORT_FENETRE,
        method: 'POST',
        path: chemin,
        headers: { ...entetes, 'Content-Length': Buffer.byteLength(corps) },
      },
      (res) => {
        let texte = '';
        res.on('data', (d) => (texte += d));
        res.on('end', () => resoudre({ statut: res.statusCode, texte }));
      },
    );
    r.on('error', rejeter);
    r.end(corps);
  });
}

/** A path the exe printed (C:\users\...) as a path of this machine inside the prefix. */
const cheminLinux = (windows) => join(PREFIXE, 'drive_c', windows.slice(3).replaceAll('\\', '/'));

describe(
  'le programme Windows sous wine, sa fenêtre et son serveur',
  { skip: !EXE && 'TEKVOR_WINDOWS_EXE absent', timeout: 600_000 },
  () => {
    const profil = mkdtempSync(join(tmpdir(), 'tekvor-fenetre-windows-'));
    let run;
    let telephones;

    before(async () => {
      telephones = await lancerNavigateurTelephones();
    });
    after(async () => {
      if (run) await fermer(run);
      await telephones?.close();
      rmSync(profil, { recursive: true, force: true });
    });

    it('sets the owner up, keeps a ticket across a restart and saves a list PDF into Documents', async () => {
      run = await lancerExe(profil);
      console.log(`cold start under wine to the page loaded: ${run.demarrage} ms`);
      const { page } = run;
      assert.equal(await page.title(), 'TEKVOR Atelix Pro');
      // The secret left the address at once.
      assert.equal(new URL(page.url()).hash, '');

      await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
      await page.getByRole('button', { name: 'Configurer ma structure' }).click();
      await page.getByLabel('Nom de votre structure').fill('Atelier Mpila');
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await page
        .getByRole('heading', { name: 'Tableau de bord — Atelier Mpila' })
        .waitFor({ timeout: 60_000 });
      await capture(page, 'windows-accueil.png');
      await ouvrirTicketsBureau(page);
      await nouveauTicket(page, 'Cabinet Loubaki');
      await page.getByText('Enregistrement créé avec succès.').waitFor();
      await capture(page, 'windows-tickets.png');

      assert.equal(await fermer(run), 0, run.sortie.join(''));
      run = await lancerExe(profil);
      const p2 = run.page;
      await p2.getByLabel('Code PIN (6 chiffres) *').fill(PIN);
      await p2.getByRole('button', { name: "Déverrouiller l'application" }).click();
      await ouvrirTicketsBureau(p2);
      await p2.getByText('Cabinet Loubaki').first().waitFor({ timeout: 30_000 });

      await p2.locator('input[aria-label="Tout sélectionner"]').click();
      await p2.getByRole('button', { name: 'Exporter PDF sélection' }).click();
      await p2
        .getByText(/Fichier enregistré dans : /)
        .first()
        .waitFor({ timeout: 60_000 });
      const texte = await p2.evaluate(() => document.body.innerText);
      const chemin = texte.match(/Fichier enregistré dans : (.+?\.pdf)/)?.[1];
      assert.ok(chemin?.startsWith('C:\\users\\'), texte);
      assert.ok(chemin.includes('\\Documents\\TEKVOR Atelix Pro\\'), chemin);
      const fichier = cheminLinux(chemin);
      assert.ok(existsSync(fichier), fichier);
      assert.equal(readFileSync(fichier).subarray(0, 5).toString('latin1'), '%PDF-');
    });

    it('refuses a bridge call without the launch secret, and one from another site', async () => {
      const hote = `127.0.0.1:${PORT_FENETRE}`;
      const appel = JSON.stringify({ name: 'enregistrer_fichier_local', args: {} });
      const sansCle = await brut('/__hote/commande', { Host: hote, Origin: `http://${hote}` }, appel);
      assert.equal(sansCle.statut, 403);
      assert.deepEqual(JSON.parse(sansCle.texte), { ok: false, erreur: 'Clé de lancement refusée' });
      const rebond = await brut(
        '/__hote/commande',
        { Host: `atelier.exemple.com:${PORT_FENETRE}`, Origin: `http://${hote}` },
        appel,
      );
      assert.equal(rebond.statut, 403);
      // The page's own call, with the secret it keeps, reaches the command and gets the host's text.
      const reponse = await run.page.evaluate(async () => {
        const r = await fetch('/__hote/commande', {
          method: 'POST',
          headers: { 'X-Tekvor-Cle': window.sessionStorage.getItem('tekvor.cle-lancement') ?? '' },
          body: JSON.stringify({ name: 'ouvrir_url_externe', args: { url: 'https://exemple.com/&calc' } }),
        });
        return r.json();
      });
      assert.deepEqual(reponse, {
        ok: false,
        erreur:
          "Adresse refusée : seule l'ouverture volontaire de WhatsApp ou des pages officielles TEKVOR est autorisée",
      });
    });

    it("a phone joins the exe's team server with an invitation", async () => {
      const { page } = run;
      await page.getByRole('button', { name: 'Équipe' }).first().click();
      await page.getByText('Partage Wi-Fi local multi-appareils').waitFor();
      await page.getByLabel('Nom complet *').fill('Grâce Mabiala');
      await page.getByLabel('Identifiant *').fill('grace');
      await page.getByLabel('Mot de passe *').fill('initial1');
      await page.getByLabel('PIN (6 chiffres) *').fill('482615');
      await page.getByLabel('Rôle').selectOption('operateur');
      await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
      await page
        .getByText(/Code d'invitation 15 minutes : \d{6}/)
        .first()
        .waitFor();
      const code = (await page.evaluate(() => document.body.innerText)).match(
        /Code d'invitation 15 minutes : (\d{6})/,
      )[1];
      await page.getByRole('button', { name: 'Activer le partage Wi-Fi local' }).click();
      await page
        .getByText(/Actif · http:\/\//)
        .first()
        .waitFor({ timeout: 30_000 });

      const { page: tel } = await nouveauTelephone(telephones);
      await tel.goto(`http://${HOTE_EQUIPE}:${PORT_EQUIPE}/rejoindre-equipe?invite=${code}`);
      await tel.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
      await validerEtPersonnaliser(tel, {
        nom: 'Grâce Mabiala',
        initial: { motDePasse: 'initial1', pin: '482615' },
        personnel: { motDePasse: 'perso-2026', pin: '736251' },
      });
      await ouvrirApresPersonnalisation(tel);
      await tel.getByText('Connecté au Wi-Fi équipe').waitFor();
      await capture(tel, 'windows-telephone.png');
    });
  },
);
