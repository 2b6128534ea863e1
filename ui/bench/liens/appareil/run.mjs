// Runs the device history benchmark in headless Chromium and prints the figures. Not a test: it
// asserts nothing.
//   node bench/liens/appareil/run.mjs [tickets=20000] [rounds=9]
import { ouvrirPageBanc } from '../../pageBanc.mjs';

const n = Number(process.argv[2] ?? 20_000);
const tours = Number(process.argv[3] ?? 9);

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const r = await page.evaluate(([n, t]) => globalThis.bancAppareil.mesurer(n, t), [n, tours]);
  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`Historique d'un appareil, ${r.n} tickets, médiane de ${tours} lectures :`);
  console.log(
    `  fiche du premier ticket (${r.autres} autres passages, ${r.retours} retours) : ${ms(r.premierMs)}  cible ≤ 50 ms`,
  );
  console.log(
    `  fiche d'un retour sous garantie (avec son premier ticket) : ${ms(r.retourMs)}  cible ≤ 50 ms`,
  );
  console.log(`  dont tickets du même N° de série (index) : ${ms(r.serieMs)}`);
  console.log(`  dont retours pointant vers le ticket : ${ms(r.retoursMs)}`);
} finally {
  await fermer();
}
