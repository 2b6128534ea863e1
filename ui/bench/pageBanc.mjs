// What every in-browser benchmark needs before it measures: its bench page built with Vite into a
// temporary folder, served on 127.0.0.1, open in headless Chromium and ready (the page sets its
// title to "prêt"). `fermer` stops it all and removes the folder.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { lancerChromium, servirDist } from '../e2e/browser/outils.mjs';

/**
 * `dossierBanc` is the bench folder's URL (`new URL('.', import.meta.url)`); `optionsBuild` adds to
 * Vite's build options.
 */
export async function ouvrirPageBanc(dossierBanc, optionsBuild = {}) {
  const ici = fileURLToPath(dossierBanc);
  const sortie = await mkdtemp(join(tmpdir(), 'banc-'));
  let serveur;
  let navigateur;
  const fermer = async () => {
    await navigateur?.close();
    await serveur?.close();
    await rm(sortie, { recursive: true, force: true });
  };
  try {
    await build({
      configFile: false,
      root: ici,
      logLevel: 'warn',
      // Pages that name the product version get any text: it changes no measurement.
      define: { __VERSION_APPLICATION__: JSON.stringify('banc') },
      build: { outDir: sortie, emptyOutDir: true, target: 'es2022', ...optionsBuild },
    });
    serveur = await servirDist(sortie);
    navigateur = await lancerChromium();
    const page = await navigateur.newPage();
    page.setDefaultTimeout(0);
    page.on('pageerror', (e) => console.error(`erreur de page : ${e.message}`));
    await page.goto(serveur.url);
    await page.waitForFunction(() => globalThis.document.title === 'prêt');
    return { page, sortie, fermer };
  } catch (e) {
    await fermer();
    throw e;
  }
}
