// Runs the dashboard benchmark in headless Chromium: the home screen's figures over a store of
// 20,000 tickets, 5,000 articles and 20,000 cash operations (target: painted within 100 ms of the
// mount) on the first visit, then one saved ticket until the figures show it, then home shown
// again after a ticket was saved elsewhere, beside a whole read of the tickets table (which
// neither makes) — with the tickets spread as a workshop's history, then uniformly. Not a test:
// it asserts nothing.
//   node bench/tableau/run.mjs [tickets=20000] [articles=5000] [operations=20000] [rounds=7]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const [tickets, articles, operations, tours] = [20_000, 5000, 20_000, 7].map((d, i) =>
  Number(process.argv[2 + i] ?? d),
);
const REPARTITIONS = {
  atelier: 'historique d’atelier : les 600 derniers en cours, 1 ancien sur 40 encore dû',
  uniforme: 'états et soldes répartis uniformément, le pire cas',
};
const ms = (v) => `${v.toFixed(1)} ms`;
const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  for (const repartition of ['atelier', 'uniforme']) {
    await page.evaluate(
      ([t, a, o, r]) => globalThis.banc.semer(t, a, o, r),
      [tickets, articles, operations, repartition],
    );
    const ouvertures = [];
    const changements = [];
    const retours = [];
    const lectures = [];
    let figures;
    for (let i = 0; i < tours; i++) {
      const o = await page.evaluate(() => globalThis.banc.ouvrir());
      figures = o;
      ouvertures.push(o.ms);
      const c = await page.evaluate(() => globalThis.banc.changer());
      changements.push(c);
      retours.push(await page.evaluate(() => globalThis.banc.revenir()));
      lectures.push(await page.evaluate(() => globalThis.banc.lireTickets()));
    }
    console.log(
      `Tableau de bord, ${tickets} tickets (${REPARTITIONS[repartition]}), ${articles} articles, ${operations} opérations de caisse, ${tours} tours :`,
    );
    console.log(
      `  figures : ${figures.diagnostic} en diagnostic, ${figures.creances} soldes dus, ${figures.stock} articles bas, ${figures.caisse} opérations du jour`,
    );
    console.log(
      `  première visite, du montage aux figures peintes : médiane ${ms(mediane(ouvertures))}, max ${ms(Math.max(...ouvertures))}  (cible ≤ 100 ms)`,
    );
    console.log(
      `  un ticket enregistré jusqu'aux figures peintes : médiane ${ms(mediane(changements.map((c) => c.totalMs)))} (dont l'écriture ${ms(mediane(changements.map((c) => c.ecritureMs)))})`,
    );
    console.log(
      `  retour à l'accueil après un ticket enregistré ailleurs, jusqu'aux figures peintes : médiane ${ms(mediane(retours))}, max ${ms(Math.max(...retours))}  (cible ≤ 100 ms)`,
    );
    console.log(`  à comparer : relire toute la table des tickets : médiane ${ms(mediane(lectures))}`);
  }
} finally {
  await fermer();
}
