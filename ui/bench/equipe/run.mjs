// Runs the pull-cycle benchmark in headless Chromium: builds the bench page with Vite into a
// temporary folder, serves it on 127.0.0.1 and prints the figures. Not a test: it asserts nothing.
//   node bench/equipe/run.mjs [records=20000] [rounds=5]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const n = Number(process.argv[2] ?? 20_000);
const tours = Number(process.argv[3] ?? 5);

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const r = await page.evaluate(([n, t]) => globalThis.bancEquipe.cycle(n, t), [n, tours]);
  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`Cycle du principal, ${r.n} tickets, médiane de ${tours} tours :`);
  console.log(`  premier cycle (copie entière construite et poussée) : ${ms(r.premiereMs)}`);
  console.log(
    `  rien de neuf (aucune copie reconstruite) : ${ms(r.rienMs)}  (${r.rien.map(ms).join(', ')})  cible < 5 ms`,
  );
  console.log(`  une modification appliquée + copie poussée : ${ms(r.unMs)}  (${r.un.map(ms).join(', ')})`);
  console.log(`  copie complète (premier cycle) : ${(r.octetsPousses / 1e6).toFixed(1)} Mo de JSON`);
  console.log(`  lignes modifiées poussées ensuite : ${r.octetsLignes} octets de JSON`);
} finally {
  await fermer();
}
