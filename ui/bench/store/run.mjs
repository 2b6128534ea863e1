// Runs the store benchmark in headless Chromium: builds the bench page with Vite into a temporary
// folder, serves it on 127.0.0.1 and prints the figures. Not a test: it asserts nothing.
//   node bench/store/run.mjs [entries=100000] [saves=1000]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const entrees = Number(process.argv[2] ?? 100_000);
const sauvegardes = Number(process.argv[3] ?? 1000);
const TOURS = 3;

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const ms = (v) => `${v.toFixed(0)} ms`;
  const j = await page.evaluate(([n, t]) => globalThis.banc.journal(n, t), [entrees, TOURS]);
  console.log(
    `Journal de ${j.entrees} entrées (${j.octetsParEntree.toFixed(0)} octets hachés par entrée), médiane de ${TOURS} tours :`,
  );
  console.log(`  lecture directe (IndexedDB)   : ${ms(j.lectureBruteMs)}`);
  console.log(`  hachage seul, en mémoire      : ${ms(j.hachageSeulMs)}`);
  console.log(`  lecture ordonnée sans hachage : ${ms(j.lectureMs)}  (${j.lectures.map(ms).join(', ')})`);
  console.log(
    `  vérification SHA-256         : ${ms(j.verificationMs)}  (${j.verifications.map(ms).join(', ')})`,
  );
  console.log(`  rapport vérification / lecture : ${j.rapport.toFixed(2)}  (cible ≤ 1,5)`);
  console.log(
    `  soit ${((1000 * (j.verificationMs - j.lectureMs)) / j.entrees).toFixed(1)} µs de hachage par entrée en plus de la lecture`,
  );

  for (const tombstones of [0, 2000]) {
    const e = await page.evaluate(
      ([n, t, k]) => globalThis.banc.enregistrements(n, t, k),
      [sauvegardes, TOURS, tombstones],
    );
    console.log(
      `${e.appels} enregistrements consécutifs, ${e.tombstones} tombstones stockés, médiane de ${TOURS} tours :`,
    );
    console.log(
      `  enregistrer l'enregistrement    : ${ms(e.enregistrementMs)}  (${(e.enregistrementMs / e.appels).toFixed(2)} ms par appel)`,
    );
    console.log(
      `  transaction Dexie nue, même taille : ${ms(e.transactionNueMs)}  (${(e.transactionNueMs / e.appels).toFixed(2)} ms par appel)`,
    );
    console.log(`  rapport : ${e.rapport.toFixed(2)}  (cible ≤ 1,5)`);
  }
} finally {
  await fermer();
}
