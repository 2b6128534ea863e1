// Runs the receipts and labels benchmark in headless Chromium: the receipt PDF at 58 and 80 mm side
// by side, from the click to the file handed to the save channel, pdfmake already loaded in the
// document worker. Not a test.
//   node bench/recus/run.mjs [rounds=15]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const tours = Number(process.argv[2] ?? 15);
const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => `${v.toFixed(0)} ms`;

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url), {
  assetsInlineLimit: 0,
  chunkSizeWarningLimit: 4000,
});
try {
  await page.evaluate(() => globalThis.banc.chauffer());
  const r = await page.evaluate((t) => globalThis.banc.recus(t), tours);
  for (const largeur of ['58', '80'])
    console.log(
      `Reçu ${largeur} mm, du clic au fichier remis : médiane ${ms(mediane(r[largeur]))}, max ${ms(Math.max(...r[largeur]))}  (cible ≤ 300 ms)  [${r[largeur].map(ms).join(', ')}]`,
    );
  const p = await page.evaluate((t) => globalThis.banc.planche(t), Math.max(3, Math.floor(tours / 3)));
  console.log(`Planche A4 de 24 étiquettes : médiane ${ms(mediane(p))}  [${p.map(ms).join(', ')}]`);
} finally {
  await fermer();
}
