// Runs the client-links benchmark in headless Chromium: the client suggestions per keystroke at
// 5,000 clients (target: at most 16 ms on the interface thread) and a client's history read from
// the object store at 20,000 tickets (target: at most 50 ms). Not a test: it asserts nothing.
//   node bench/liens/clients/run.mjs [clients=5000] [tickets=20000]
import { ouvrirPageBanc } from '../../pageBanc.mjs';

const clients = Number(process.argv[2] ?? 5000);
const tickets = Number(process.argv[3] ?? 20_000);
const ms = (v) => `${v.toFixed(2)} ms`;

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const s = await page.evaluate(([n]) => globalThis.banc.suggestions(n, 20), [clients]);
  console.log(`Suggestions de clients, ${s.clients} clients, ${s.frappes} frappes :`);
  console.log(`  préparation de la liste (une fois) : ${ms(s.indexMs)}`);
  console.log(
    `  filtre par frappe : médiane ${ms(s.medianeMs)}, p99 ${ms(s.p99Ms)}, max ${ms(s.maxMs)}  (cible ≤ 16 ms)`,
  );
  const h = await page.evaluate(([n]) => globalThis.banc.historique(n, 50), [tickets]);
  console.log(
    `Historique d'un client, ${h.tickets} tickets, ${h.clients} clients (${h.ticketsParClient.toFixed(0)} tickets par client), 50 clients lus :`,
  );
  console.log(
    `  lecture par lien et par nom + totaux : médiane ${ms(h.medianeMs)}, p90 ${ms(h.p90Ms)}, max ${ms(h.maxMs)}  (cible ≤ 50 ms)`,
  );
} finally {
  await fermer();
}
