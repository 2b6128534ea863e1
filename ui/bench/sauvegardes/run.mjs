// Runs the automatic backup benchmark in headless Chromium: builds the bench page with Vite into
// a temporary folder, serves it on 127.0.0.1 and prints the figures. Not a test.
//   node bench/sauvegardes/run.mjs [tickets=20000] [rounds=3]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const n = Number(process.argv[2] ?? 20_000);
const tours = Number(process.argv[3] ?? 3);
const ms = (v) => `${v.toFixed(0)} ms`;
const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const max = (v) => (v.length ? Math.max(...v) : 0);

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const s = await page.evaluate(([a, b]) => globalThis.banc.sauvegarde(a, b), [n, tours]);
  console.log(
    `Sauvegarde automatique de ${n} tickets (${(s.octets / 1e6).toFixed(1)} Mo en ${s.morceaux} messages), ${tours} tours :`,
  );
  console.log(
    `  durée, médiane : ${ms(mediane(s.travailleur.map((t) => t.ms)))}  (${s.travailleur.map((t) => ms(t.ms)).join(', ')})`,
  );
  const taches = s.travailleur.flatMap((t) => t.taches);
  console.log(
    `  tâches longues de la fenêtre : ${taches.length}, la plus longue ${ms(max(taches))}  (cible < 100 ms)  [${taches.map(ms).join(', ')}]`,
  );
  console.log(
    `  pour comparaison, fichier construit sur la fenêtre : ${ms(s.fenetre.ms)}, ${s.fenetre.taches.length} tâches longues, la plus longue ${ms(max(s.fenetre.taches))}`,
  );
} finally {
  await fermer();
}
