// Serves the built interface (ui/dist) on 127.0.0.1 and drives it in headless Chromium.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { mkdirSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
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

/** Starts the static server on a free port; returns { url, close }. Unknown paths get the entry page. */
export async function servirDist() {
  const serveur = createServer(async (req, res) => {
    const chemin = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(
      /^(\.\.[/\\])+/,
      '',
    );
    let fichier = join(DIST, chemin);
    try {
      if (!fichier.startsWith(DIST) || !(await stat(fichier)).isFile()) fichier = join(DIST, 'index.html');
    } catch {
      fichier = join(DIST, 'index.html');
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

export const TAILLES = {
  telephone: { width: 390, height: 844 },
  tablette: { width: 800, height: 1000 },
  bureau: { width: 1280, height: 800 },
};

export async function capture(page, nom) {
  mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTEFACTS, nom), fullPage: false });
}
