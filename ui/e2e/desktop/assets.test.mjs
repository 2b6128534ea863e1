// The window's own origin serves the embedded files with their type and the security policy,
// routes fall back to the entry page, and the store persists across a restart.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demarrerXvfb, ouvrirSession } from './harness.mjs';

const lire = (s, chemin) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     fetch(arguments[0]).then(async (r) => fini({
       statut: r.status,
       type: r.headers.get('content-type'),
       csp: r.headers.get('content-security-policy'),
       debut: (await r.text()).slice(0, 15),
     }), (e) => fini({ erreur: String(e) }));`,
    [chemin],
  );

describe('fichiers embarqués et données', { timeout: 120_000 }, () => {
  let xvfb;
  let home;
  before(async () => {
    xvfb = await demarrerXvfb();
    home = mkdtempSync(join(tmpdir(), 'tekvor-persist-'));
  });
  after(() => {
    xvfb?.stop();
    if (home) rmSync(home, { recursive: true, force: true, maxRetries: 30, retryDelay: 100 });
  });

  it('serves files with their content type and the security policy, routes with the entry page', async () => {
    const s = await ouvrirSession(xvfb.display, { home });
    try {
      const icone = await lire(s, '/icones/document.svg');
      assert.equal(icone.statut, 200);
      assert.equal(icone.type, 'image/svg+xml');
      assert.match(icone.csp, /default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:/);
      assert.match(icone.csp, /connect-src 'self' ipc: .*http:\/\/127\.0\.0\.1:\* http:\/\/localhost:\*/);
      for (const route of ['/rejoindre-equipe', '/icones/document', '/']) {
        const page = await lire(s, route);
        assert.equal(page.type, 'text/html; charset=utf-8', route);
        assert.equal(page.debut, '<!doctype html>', route);
      }
    } finally {
      await s.close();
    }
  });

  it('keeps IndexedDB and local storage across a restart', async () => {
    const ecrire = `const fini = arguments[arguments.length - 1];
      localStorage.setItem('tekvor-essai', 'conservé');
      const req = indexedDB.open('essai-persistance', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('t');
      req.onsuccess = () => { const tx = req.result.transaction('t', 'readwrite');
        tx.objectStore('t').put('valeur', 'cle'); tx.oncomplete = () => { req.result.close(); fini(true); }; };
      req.onerror = () => fini(String(req.error));`;
    const relire = `const fini = arguments[arguments.length - 1];
      const req = indexedDB.open('essai-persistance', 1);
      req.onsuccess = () => { const g = req.result.transaction('t').objectStore('t').get('cle');
        g.onsuccess = () => fini([localStorage.getItem('tekvor-essai'), g.result]); };
      req.onerror = () => fini(String(req.error));`;
    const s1 = await ouvrirSession(xvfb.display, { home });
    try {
      assert.equal(await s1.execAsync(ecrire), true);
    } finally {
      await s1.close();
    }
    const s2 = await ouvrirSession(xvfb.display, { home });
    try {
      assert.deepEqual(await s2.execAsync(relire), ['conservé', 'valeur']);
    } finally {
      await s2.close();
    }
  });
});
