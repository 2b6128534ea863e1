// Measurement (not a test): in the real window under Xvfb, how long until the unlock screen is
// usable after a start, what one PIN derivation costs, and whether the page keeps painting
// while the PIN is checked. Run: cd ui && node bench/desktop/deverrouillage-fenetre.mjs [runs]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demarrerXvfb, ouvrirSession } from '../../e2e/desktop/harness.mjs';
import { cliquer, saisir, creerProprietaire } from '../../e2e/desktop/actionsFenetre.mjs';

const RUNS = Number(process.argv[2] ?? 5);
const PIN = '305917';
const HOST_BIN =
  process.env.TEKVOR_HOST_BIN ?? new URL('../../../build/src/tekvor_atelix', import.meta.url).pathname;

const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
const boot = Number(/btime (\d+)/.exec(readFileSync('/proc/stat', 'utf8'))[1]);
function debutProcessusMs() {
  const pids = execFileSync('pgrep', ['-f', HOST_BIN]).toString().trim().split('\n').map(Number);
  const stat = readFileSync(`/proc/${Math.max(...pids)}/stat`, 'utf8');
  return (boot + Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]) / ticks) * 1000;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const xvfb = await demarrerXvfb();
const home = mkdtempSync(join(tmpdir(), 'tekvor-mesure-'));
const pret = [];
const pretDepuisPage = [];
const deverrouillage = [];
const derivation = [];
const pireImage = [];
try {
  const s0 = await ouvrirSession(xvfb.display, { home });
  try {
    if (!(await creerProprietaire(s0, PIN))) throw new Error('Création du propriétaire impossible');
  } finally {
    await s0.close();
  }
  for (let i = 0; i < RUNS; i++) {
    const s = await ouvrirSession(xvfb.display, { home });
    try {
      const marque = await s.attendre(
        () =>
          s.exec(
            "const m = performance.getEntriesByName('tekvor-ecran-pret')[0]; return m ? { t: performance.timeOrigin + m.startTime, depuisPage: m.startTime } : null",
          ),
        { quoi: 'écran prêt' },
      );
      pret.push(marque.t - debutProcessusMs());
      pretDepuisPage.push(marque.depuisPage);
      await saisir(s, 'Code PIN (6 chiffres) *', PIN);
      // Watch the frames while the PIN is checked: the longest gap between two paints.
      await s.exec(`window.__images = { pire: 0, avant: performance.now(), actif: true };
        const boucle = (t) => { const e = window.__images; e.pire = Math.max(e.pire, t - e.avant); e.avant = t; if (e.actif) requestAnimationFrame(boucle); };
        requestAnimationFrame((t) => { window.__images.avant = t; requestAnimationFrame(boucle); });
        window.__debut = performance.now(); return true;`);
      await cliquer(s, "Déverrouiller l'application");
      await s
        .attendre(
          () =>
            s.exec(
              "return document.body.innerText.includes('Tableau de bord') ? performance.now() - window.__debut : null",
            ),
          { delai: 60_000, pas: 20, quoi: 'accueil' },
        )
        .then((d) => deverrouillage.push(d));
      pireImage.push(await s.exec('window.__images.actif = false; return window.__images.pire;'));
      derivation.push(
        await s.execAsync(`const fini = arguments[arguments.length - 1];
          const t0 = performance.now();
          crypto.subtle.importKey('raw', new TextEncoder().encode('305917'), 'PBKDF2', false, ['deriveBits'])
            .then((k) => crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: new Uint8Array(16), iterations: 600000 }, k, 256))
            .then(() => fini(performance.now() - t0));`),
      );
    } finally {
      await s.close();
    }
  }
} finally {
  xvfb.stop();
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
const f = (v) => v.map((x) => x.toFixed(0)).join(', ');
console.log(
  `processus lancé → écran de déverrouillage utilisable (ms) : ${f(pret)} ; médiane ${median(pret).toFixed(0)}`,
);
console.log(
  `page chargée → écran de déverrouillage utilisable (ms) : ${f(pretDepuisPage)} ; médiane ${median(pretDepuisPage).toFixed(0)}`,
);
console.log(
  `dérivation PBKDF2 600000 itérations seule (ms) : ${f(derivation)} ; médiane ${median(derivation).toFixed(0)}`,
);
console.log(
  `clic « Déverrouiller » → accueil affiché (ms) : ${f(deverrouillage)} ; médiane ${median(deverrouillage).toFixed(0)}`,
);
console.log(
  `plus long intervalle entre deux images pendant la vérification (ms) : ${f(pireImage)} ; médiane ${median(pireImage).toFixed(0)}`,
);
