// Benchmark (not a test): cold start of the desktop host under Xvfb — from process start to the
// interface's first contentful paint — plus the executable's size and idle memory of the host
// and its web processes. Run: cd ui && node bench/desktop/startup.mjs [runs]
import { readFileSync, statSync, readdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { demarrerXvfb, ouvrirSession } from '../../e2e/desktop/harness.mjs';

const RUNS = Number(process.argv[2] ?? 5);
const HOST_BIN =
  process.env.TEKVOR_HOST_BIN ?? new URL('../../../build/src/tekvor_atelix', import.meta.url).pathname;

const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
const boot = Number(/btime (\d+)/.exec(readFileSync('/proc/stat', 'utf8'))[1]);

function debutProcessusMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const champs = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (boot + Number(champs[19]) / ticks) * 1000;
}

function rssKo(pid) {
  const m = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
  return m ? Number(m[1]) : 0;
}

function processusHote() {
  const pids = execFileSync('pgrep', ['-f', HOST_BIN]).toString().trim().split('\n').map(Number);
  return Math.max(...pids);
}

function descendants(pid) {
  const tous = readdirSync('/proc')
    .filter((d) => /^\d+$/.test(d))
    .map(Number);
  const parent = (p) => {
    try {
      const s = readFileSync(`/proc/${p}/stat`, 'utf8');
      return Number(s.slice(s.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {
      return -1;
    }
  };
  const res = [];
  const file = [pid];
  while (file.length) {
    const p = file.pop();
    for (const q of tous)
      if (parent(q) === p) {
        res.push(q);
        file.push(q);
      }
  }
  return res;
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const xvfb = await demarrerXvfb();
const demarrages = [];
let memoire;
try {
  for (let i = 0; i < RUNS; i++) {
    const s = await ouvrirSession(xvfb.display);
    try {
      const fcp = await s.attendre(
        () =>
          s.exec(
            "const e = performance.getEntriesByName('first-contentful-paint')[0]; return e ? performance.timeOrigin + e.startTime : null",
          ),
        { quoi: 'first-contentful-paint' },
      );
      const pid = processusHote();
      demarrages.push(fcp - debutProcessusMs(pid));
      if (i === RUNS - 1) {
        await new Promise((r) => setTimeout(r, 3000)); // let the page settle to idle
        const enfants = descendants(pid);
        memoire = { hote: rssKo(pid), enfants: enfants.map((p) => rssKo(p)) };
      }
    } finally {
      await s.close();
    }
  }
} finally {
  xvfb.stop();
}

const taille = statSync(HOST_BIN).size;
console.log(
  `démarrage à froid → premier rendu (ms), ${RUNS} lancements : ${demarrages.map((v) => v.toFixed(0)).join(', ')}`,
);
console.log(`médiane : ${median(demarrages).toFixed(0)} ms`);
console.log(`taille de l'exécutable : ${(taille / 1048576).toFixed(1)} Mio`);
const total = memoire.hote + memoire.enfants.reduce((a, b) => a + b, 0);
console.log(
  `mémoire au repos (RSS) : hôte ${(memoire.hote / 1024).toFixed(0)} Mio, processus web ${memoire.enfants
    .map((k) => (k / 1024).toFixed(0))
    .join(' + ')} Mio, total ${(total / 1024).toFixed(0)} Mio`,
);
