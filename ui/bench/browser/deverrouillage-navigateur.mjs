/* global window -- used inside page.evaluate, which runs in the page */
// Measurement (not a test): the built interface in headless Chromium — time to a usable unlock
// screen, one PIN check, and every long task (over 50 ms) the page runs while unlocking.
// Run: cd ui && node bench/browser/deverrouillage-navigateur.mjs [runs]
import { lancerChromium, servirDist } from '../../e2e/browser/outils.mjs';

const RUNS = Number(process.argv[2] ?? 5);
const PIN = '305917';
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const serveur = await servirDist();
const navigateur = await lancerChromium();
const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
const page = await contexte.newPage();
const pret = [];
const deverrouillage = [];
const taches = [];
try {
  await page.goto(serveur.url);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 60_000 });
  for (let i = 0; i < RUNS; i++) {
    // A new tab has no session marker: the application opens locked, as after a restart.
    const p = await contexte.newPage();
    await p.addInitScript(() => {
      window.__longues = [];
      new PerformanceObserver((l) => window.__longues.push(...l.getEntries().map((e) => e.duration))).observe(
        { type: 'longtask', buffered: true },
      );
    });
    await p.goto(serveur.url);
    await p.getByLabel('Code PIN (6 chiffres) *').waitFor();
    pret.push(await p.evaluate(() => performance.getEntriesByName('tekvor-ecran-pret')[0].startTime));
    await p.getByLabel('Code PIN (6 chiffres) *').fill(PIN);
    await p.evaluate(() => {
      window.__longues = [];
      window.__debut = performance.now();
    });
    await p.getByRole('button', { name: "Déverrouiller l'application" }).click();
    await p.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 60_000 });
    deverrouillage.push(await p.evaluate(() => performance.now() - window.__debut));
    taches.push(...(await p.evaluate(() => window.__longues)));
    await p.close();
  }
} finally {
  await navigateur.close();
  await serveur.close();
}
const f = (v) => v.map((x) => x.toFixed(0)).join(', ');
console.log(
  `page chargée → écran de déverrouillage utilisable (ms) : ${f(pret)} ; médiane ${median(pret).toFixed(0)}`,
);
console.log(
  `clic « Déverrouiller » → accueil affiché, dérivation comprise (ms) : ${f(deverrouillage)} ; médiane ${median(deverrouillage).toFixed(0)}`,
);
console.log(`tâches longues pendant les déverrouillages (ms) : ${taches.length ? f(taches) : 'aucune'}`);
