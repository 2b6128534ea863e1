// Runs the documents benchmark in headless Chromium: builds the bench page with Vite into a
// temporary folder, serves it over http on 127.0.0.1 and prints the figures. Not a test.
//   node bench/documents/run.mjs [rows=1000] [rounds=3]
import { ouvrirPageBanc } from '../pageBanc.mjs';
import { readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';

const lignes = Number(process.argv[2] ?? 1000);
const tours = Number(process.argv[3] ?? 3);

const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => `${v.toFixed(0)} ms`;
const ko = (v) => `${(v / 1024).toFixed(0)} Kio`;

const { page, sortie, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url), {
  assetsInlineLimit: 0,
  chunkSizeWarningLimit: 4000,
});
try {
  const fichiers = await readdir(join(sortie, 'assets'));
  console.log('Morceaux construits :');
  for (const f of fichiers.sort())
    console.log(`  ${f.padEnd(40)} ${ko((await stat(join(sortie, 'assets', f))).size)}`);

  const p = await page.evaluate((n) => globalThis.banc.premier(n), lignes);
  console.log(`Premier document (${lignes} lignes, paysage), chargement de pdfmake et des polices compris :`);
  console.log(`  ${ms(p.ms)}, ${p.pages} pages, ${ko(p.octets)}, construit dans : ${p.lieu}`);

  const max = (v) => (v.length ? Math.max(...v) : 0);
  const r = await page.evaluate(([n, t]) => globalThis.banc.reactivite(n, t), [lignes, tours]);
  console.log(
    `Liste de ${lignes} lignes en paysage, flux complet seul (pdfmake jamais chargé sur la fenêtre) :`,
  );
  console.log(`  médiane ${ms(mediane(r.mesures))}  (${r.mesures.map(ms).join(', ')})`);
  console.log(
    `  tâches longues de la fenêtre pendant la construction : ${r.taches.length}, la plus longue ${ms(max(r.taches))}  (cible < 100 ms)  [${r.taches.map(ms).join(', ')}]`,
  );

  const l = await page.evaluate(([n, t]) => globalThis.banc.liste(n, t), [lignes, tours]);
  console.log(`Même liste, en alternance avec pdfmake seul, médiane de ${tours} tours :`);
  console.log(
    `  flux complet (assemblage + description + travailleur) : ${ms(mediane(l.flux))}  (${l.flux.map(ms).join(', ')})`,
  );
  console.log(
    `  pdfmake seul, même description, fil de la fenêtre    : ${ms(mediane(l.seul))}  (${l.seul.map(ms).join(', ')})`,
  );
  console.log(
    `  rapport flux / pdfmake seul : ${(mediane(l.flux) / mediane(l.seul)).toFixed(2)}  (cible ≤ 1,3)`,
  );
  console.log(
    `  mêmes sorties : ${l.pagesFlux} / ${l.pagesSeul} pages, ${ko((l.octetsFlux * 3) / 4)} / ${ko((l.octetsSeul * 3) / 4)}`,
  );
  console.log(
    `  tâches longues de la fenêtre pendant le flux (pdfmake désormais aussi chargé sur la fenêtre) : ${l.tachesFlux.length}, la plus longue ${ms(max(l.tachesFlux))}  (cible < 100 ms)`,
  );
  console.log(
    `  pour comparaison, pdfmake seul sur la fenêtre : ${l.tachesSeul.length} tâches longues, la plus longue ${ms(max(l.tachesSeul))}`,
  );

  for (let i = 0; i < 3; i += 1) {
    const d = await page.evaluate((n) => globalThis.banc.parts(n), lignes);
    console.log(
      `  part de la fenêtre : assemblage ${ms(d.assemblage)}, copie du document vers le travailleur ${ms(d.copie)} (description de page, faite dans le travailleur : ${ms(d.description)})`,
    );
  }
  const f = await page.evaluate((t) => globalThis.banc.fiche(t), tours);
  console.log(
    `Fiche (portrait, ${f.pages} page) : médiane ${ms(mediane(f.mesures))}  (${f.mesures.map(ms).join(', ')})`,
  );
} finally {
  await fermer();
}
