// Drives the real desktop host under Xvfb through WebKitWebDriver (W3C WebDriver over HTTP).
// Each session gets a throwaway HOME and data folder, so tests never touch a user's data.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import net from 'node:net';
import { after, before } from 'node:test';

const HOST_BIN =
  process.env.TEKVOR_HOST_BIN ?? new URL('../../../build/src/tekvor_atelix', import.meta.url).pathname;
export const ARTEFACTS =
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts', import.meta.url).pathname;

function portLibre() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

async function attendre(condition, { delai = 20000, pas = 100, quoi = 'condition' } = {}) {
  const fin = Date.now() + delai;
  for (;;) {
    try {
      const v = await condition();
      if (v) return v;
    } catch {
      // not ready yet
    }
    if (Date.now() > fin) throw new Error(`Délai dépassé en attendant : ${quoi}`);
    await new Promise((r) => setTimeout(r, pas));
  }
}

/** Starts Xvfb on a free display number; returns { display, stop }. */
export async function demarrerXvfb() {
  for (let n = 90 + Math.floor(Math.random() * 100); n < 400; n++) {
    const proc = spawn('Xvfb', [`:${n}`, '-screen', '0', '1600x1100x24', '-nolisten', 'tcp'], {
      stdio: 'ignore',
    });
    const ok = await new Promise((resolve) => {
      const t = setTimeout(() => resolve(true), 700);
      proc.once('exit', () => {
        clearTimeout(t);
        resolve(false);
      });
    });
    if (ok) return { display: `:${n}`, stop: () => proc.kill('SIGTERM') };
  }
  throw new Error('Xvfb ne démarre pas');
}

/**
 * Starts WebKitWebDriver and a session on the host with a fresh HOME. Returns a small client:
 * exec(script, args), execAsync(script, args), rect(), setRect(w, h), screenshot(path), close().
 */
export async function ouvrirSession(display, { home } = {}) {
  const racine = home ?? mkdtempSync(join(tmpdir(), 'tekvor-e2e-'));
  mkdirSync(join(racine, 'Documents'), { recursive: true });
  const port = await portLibre();
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: racine,
    XDG_DATA_HOME: join(racine, 'data'),
    XDG_CONFIG_HOME: join(racine, 'config'),
    XDG_CACHE_HOME: join(racine, 'cache'),
    // No shader cache: nothing keeps writing into the throwaway home after the session ends.
    MESA_SHADER_CACHE_DISABLE: 'true',
  };
  delete env.USERPROFILE;
  delete env.LOCALAPPDATA;
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  await attendre(() => fetch(`${base}/status`).then((r) => r.ok), { quoi: 'WebKitWebDriver' });

  async function appel(methode, chemin, corps) {
    const r = await fetch(base + chemin, {
      method: methode,
      headers: { 'Content-Type': 'application/json' },
      body: corps === undefined ? undefined : JSON.stringify(corps),
    });
    const json = await r.json();
    if (!r.ok) throw new Error(`${methode} ${chemin} : ${JSON.stringify(json.value)}`);
    return json.value;
  }

  const session = await appel('POST', '/session', {
    capabilities: {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: HOST_BIN, args: ['--automation'] } },
    },
  });
  const sid = `/session/${session.sessionId}`;
  const client = {
    home: racine,
    exec: (script, args = []) => appel('POST', `${sid}/execute/sync`, { script, args }),
    execAsync: (script, args = []) => appel('POST', `${sid}/execute/async`, { script, args }),
    title: () => appel('GET', `${sid}/title`),
    /** Closes the window as its close button would (WebDriver's Close Window). */
    fermerFenetre: () => appel('DELETE', `${sid}/window`),
    url: () => appel('GET', `${sid}/url`),
    rect: () => appel('GET', `${sid}/window/rect`),
    setRect: (width, height) => appel('POST', `${sid}/window/rect`, { width, height }),
    attendre,
    async screenshot(nom) {
      const png = await appel('GET', `${sid}/screenshot`);
      mkdirSync(ARTEFACTS, { recursive: true });
      const chemin = join(ARTEFACTS, nom);
      writeFileSync(chemin, Buffer.from(png, 'base64'));
      return chemin;
    },
    async close() {
      try {
        await appel('DELETE', sid);
      } catch (e) {
        // The window lets the page finish its closing work before it goes, so the driver may
        // find it already gone when it ends the session: that is the end wanted.
        if (!String(e?.message).includes('"no such window"')) throw e;
      } finally {
        // The host's web processes may still be writing caches as they exit: wait for the driver,
        // then retry the removal for a moment.
        const fini = new Promise((r) => driver.once('exit', r));
        driver.kill('SIGTERM');
        await Promise.race([fini, new Promise((r) => setTimeout(r, 5000))]);
        if (!home) rmSync(racine, { recursive: true, force: true, maxRetries: 30, retryDelay: 100 });
      }
    },
  };
  return client;
}

/**
 * One window for a whole suite: Xvfb and a session start before its tests and close after them.
 * The value stands for the session (its calls are handed on once it runs), so tests use it as one.
 */
export function fenetreDeSuite() {
  let xvfb;
  let session;
  before(async () => {
    xvfb = await demarrerXvfb();
    session = await ouvrirSession(xvfb.display);
  });
  after(async () => {
    // Xvfb goes whatever the session's end says, or the suite's process would wait on it forever.
    try {
      await session?.close();
    } finally {
      xvfb?.stop();
    }
  });
  return new Proxy({}, { get: (_, cle) => session[cle] });
}
