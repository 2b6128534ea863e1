// Runs the till close benchmark in headless Chromium over a store of that many cash operations.
// Not a test: it asserts nothing.
//   node bench/caisse/run.mjs [operations=20000] [rounds=9]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const operations = Number(process.argv[2] ?? 20_000);
const tours = Number(process.argv[3] ?? 9);

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const r = await page.evaluate(([n, t]) => globalThis.banc.mesurer(n, t), [operations, tours]);
  const ms = (v) => `${v.toFixed(2)} ms`;
  console.log(`${r.operations} opérations de caisse, ${r.parJour} le jour clôturé, médianes sur ${tours} :`);
  console.log(`  lecture de toute la caisse (pour comparer)         : ${ms(r.livreMs)}`);
  console.log(`  lecture du jour et des opérations de la clôture    : ${ms(r.lectureMs)}`);
  console.log(`  attendu par mode du jour                           : ${ms(r.attenduMs)}`);
  console.log(`  clôture préparée et enregistrée (journal compris)  : ${ms(r.sauvegardeMs)}`);
  console.log(`  modifications depuis la clôture et rapport A4      : ${ms(r.rapportMs)}`);
} finally {
  await fermer();
}
