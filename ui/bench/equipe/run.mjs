// Runs the pull-cycle benchmark in headless Chromium: builds the bench page with Vite into a
// temporary folder, serves it on 127.0.0.1 and prints the figures. Not a test: it asserts nothing.
//   node bench/equipe/run.mjs [records=20000] [rounds=5]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { lancerChromium, servirDist } from '../../e2e/browser/outils.mjs';

const ici = fileURLToPath(new URL('.', import.meta.url));
const n = Number(process.argv[2] ?? 20_000);
const tours = Number(process.argv[3] ?? 5);

const sortie = await mkdtemp(join(tmpdir(), 'banc-equipe-'));
let serveur;
let navigateur;
try {
  await build({
    configFile: false,
    root: ici,
    logLevel: 'warn',
    // The snapshot names the product version; any text does for a measurement.
    define: { __VERSION_APPLICATION__: JSON.stringify('banc') },
    build: { outDir: sortie, emptyOutDir: true, target: 'es2022' },
  });
  serveur = await servirDist(sortie);
  navigateur = await lancerChromium();
  const page = await navigateur.newPage();
  page.setDefaultTimeout(0);
  await page.goto(serveur.url);
  await page.waitForFunction(() => globalThis.document.title === 'prêt');
  const r = await page.evaluate(([n, t]) => globalThis.bancEquipe.cycle(n, t), [n, tours]);
  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`Cycle du principal, ${r.n} tickets, médiane de ${tours} tours :`);
  console.log(
    `  rien de neuf (aucune copie reconstruite) : ${ms(r.rienMs)}  (${r.rien.map(ms).join(', ')})  cible < 5 ms`,
  );
  console.log(`  une modification appliquée + copie poussée : ${ms(r.unMs)}  (${r.un.map(ms).join(', ')})`);
  console.log(`  copie poussée : ${(r.octetsPousses / 1e6).toFixed(1)} Mo de JSON`);
} finally {
  await navigateur?.close();
  await serveur?.close();
  await rm(sortie, { recursive: true, force: true });
}
