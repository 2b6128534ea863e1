// Runs the linked-actions benchmark in headless Chromium: "Encaisser" against one record save,
// alternated in one run over a store of that many tickets. Not a test: it asserts nothing.
//   node bench/liens/run.mjs [tickets=20000] [rounds=200]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const tickets = Number(process.argv[2] ?? 20_000);
const tours = Number(process.argv[3] ?? 200);

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const r = await page.evaluate(([n, t]) => globalThis.banc.mesurer(n, t), [tours, tickets]);
  const ms = (v) => `${v.toFixed(2)} ms`;
  console.log(`${r.tickets} tickets, ${r.n} de chaque en alternance, médianes :`);
  console.log(`  un enregistrement (1 fiche, 1 entrée de journal)            : ${ms(r.sauvegardeMs)}`);
  console.log(`  Encaisser (2 fiches, 2 entrées de journal, 1 transaction)   : ${ms(r.encaissementMs)}`);
  console.log(`  rapport Encaisser / enregistrement : ${r.rapport.toFixed(2)}  (cible ≤ 2)`);
} finally {
  await fermer();
}
