// Serves the built interface (ui/dist) on 127.0.0.1 and drives it in headless Chromium.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { mkdirSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const DIST = new URL('../../dist/', import.meta.url).pathname;
export const ARTEFACTS =
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.ttf': 'font/ttf',
};

/**
 * Starts a static server for `dossier` (the built interface by default) on a free port; returns
 * { url, close }. Unknown paths get the entry page.
 */
export async function servirDist(dossier = DIST) {
  const racine = dossier.endsWith('/') ? dossier : `${dossier}/`;
  const serveur = createServer(async (req, res) => {
    const chemin = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(
      /^(\.\.[/\\])+/,
      '',
    );
    let fichier = join(racine, chemin);
    try {
      if (!fichier.startsWith(racine) || !(await stat(fichier)).isFile())
        fichier = join(racine, 'index.html');
    } catch {
      fichier = join(racine, 'index.html');
    }
    const corps = await readFile(fichier);
    res.writeHead(200, {
      'Content-Type': TYPES[extname(fichier)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    res.end(corps);
  });
  await new Promise((r) => serveur.listen(0, '127.0.0.1', r));
  const { port } = serveur.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((r) => serveur.close(r)),
  };
}

export async function lancerChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

/**
 * For the enclosing test suite: starts the static server and Chromium before its tests and stops
 * them after. Returns an object whose `serveur` and `navigateur` are set once started.
 */
export function serveurEtNavigateurDeSuite() {
  const suite = { serveur: undefined, navigateur: undefined };
  before(async () => {
    suite.serveur = await servirDist();
    suite.navigateur = await lancerChromium();
  });
  after(async () => {
    await suite.navigateur?.close();
    await suite.serveur?.close();
  });
  return suite;
}

export const TAILLES = {
  telephone: { width: 390, height: 844 },
  tablette: { width: 800, height: 1000 },
  bureau: { width: 1280, height: 800 },
};

/** A new page of this context whose uncaught errors are collected in `erreurs`. */
export async function pageSurveillee(contexte) {
  const page = await contexte.newPage();
  const erreurs = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  return { page, erreurs };
}

export async function capture(page, nom) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, nom), fullPage: false });
}

/** First start: creates the owner with `pin` and the structure "Atelier Mpila", then waits for home. */
export async function premierDemarrage(page, url, pin = '482615') {
  await page.goto(url);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(pin);
  await page.getByRole('button', { name: 'Configurer ma structure' }).click();
  await page.getByLabel('Nom de votre structure').fill('Atelier Mpila');
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.getByRole('heading', { name: 'Tableau de bord — Atelier Mpila' }).waitFor({ timeout: 30_000 });
}
