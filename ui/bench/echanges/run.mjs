// Runs the backup and sync benchmark in headless Chromium: builds the bench page with Vite into a
// temporary folder, serves it on 127.0.0.1 and prints the figures. Not a test: it asserts nothing.
//   node bench/echanges/run.mjs [records=20000] [conflicts=1000] [rounds=3]
import { ouvrirPageBanc } from '../pageBanc.mjs';

const n = Number(process.argv[2] ?? 20_000);
const conflits = Number(process.argv[3] ?? 1000);
const tours = Number(process.argv[4] ?? 3);

const { page, fermer } = await ouvrirPageBanc(new URL('.', import.meta.url));
try {
  const ms = (v) => `${v.toFixed(0)} ms`;
  const mo = (o) => `${(o / 1e6).toFixed(1)} Mo`;
  const s = await page.evaluate(([a, b]) => globalThis.banc.sauvegarde(a, b), [n, tours]);
  console.log(`Sauvegarde chiffrée de ${s.n} fiches, médiane de ${tours} tours :`);
  console.log(`  fichier                       : ${mo(s.octets)}`);
  console.log(`  PBKDF2 600 000 seul           : ${ms(s.pbkdf2Ms)}`);
  console.log(
    `  export total                  : ${ms(s.exportMs)}  (${s.tours.export.map(ms).join(', ')})  cible < 2 s`,
  );
  console.log(`    lecture des tables          : ${ms(s.lectureMs)}`);
  console.log(
    `    JSON + PBKDF2 + AES-GCM     : ${ms(s.chiffrementMs)}  (dont PBKDF2 ≈ ${((100 * s.pbkdf2Ms) / s.exportMs).toFixed(0)} % de l'export)`,
  );
  console.log(`    texte indenté               : ${ms(s.ecritureMs)}`);
  console.log(`  puis UTF-8 + base64 vers l'hôte (hors export) : ${ms(s.base64Ms)}`);
  console.log(
    `  restauration totale           : ${ms(s.restaurationMs)}  (${s.tours.restauration.map(ms).join(', ')})`,
  );
  console.log(
    `    lecture + déchiffrement     : ${ms(s.dechiffrementMs)}  (dont PBKDF2 ≈ ${((100 * s.pbkdf2Ms) / s.restaurationMs).toFixed(0)} % de la restauration)`,
  );
  console.log(`    remplacement des tables     : ${ms(s.magasinMs)}`);
  console.log(`  bulkPut Dexie nu, mêmes fiches: ${ms(s.nuMs)}  (${s.tours.nu.map(ms).join(', ')})`);
  console.log(
    `  rapport restauration totale / bulkPut nu : ${(s.restaurationMs / s.nuMs).toFixed(2)}  (cible ≤ 1,3)`,
  );
  console.log(`  rapport remplacement / bulkPut nu        : ${(s.magasinMs / s.nuMs).toFixed(2)}`);

  const y = await page.evaluate(([a, b, c]) => globalThis.banc.synchro(a, b, c), [n, conflits, tours]);
  console.log(
    `Paquet de synchronisation de ${y.n} fiches, ${conflits} conflits, médiane de ${tours} tours :`,
  );
  console.log(`  fichier : ${mo(y.octets)}`);
  console.log(`  export  : ${ms(y.exportMs)}  (${y.exports.map(ms).join(', ')})`);
  console.log(`  import  : ${ms(y.importMs)}  (${y.imports.map(ms).join(', ')})  → ${y.resume}`);
} finally {
  await fermer();
}
