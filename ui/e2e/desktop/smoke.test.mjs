// The real host in a real WebKitGTK window under Xvfb: title, first screen, the bridge writing a
// file to disk, the minimum window size, a screenshot.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fenetreDeSuite } from './harness.mjs';

describe('fenêtre de bureau', { timeout: 90_000 }, () => {
  const s = fenetreDeSuite();

  it('opens on the owner set-up of the embedded interface', async () => {
    assert.equal(await s.title(), 'TEKVOR Atelix Pro');
    const pays = await s.attendre(
      async () => {
        const options = await s.exec(
          "return [...document.querySelectorAll('select option')].map(e => e.textContent)",
        );
        return options.length ? options : null;
      },
      { quoi: "l'assistant de configuration" },
    );
    assert.equal(pays.length, 13);
    assert.equal(pays[0], 'Cameroun (+237 — FCFA)');
    assert.equal(
      await s.exec("return document.querySelector('.porte-entete p').textContent"),
      "Initialisation de l'appareil maître",
    );
    await s.execAsync(
      'const fini = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => fini(true)));',
    );
    await s.screenshot('bureau-assistant.png');
  });

  it('saves a file through the bridge into the documents folder', async () => {
    const chemin = await s.execAsync(
      `const fini = arguments[arguments.length - 1];
       window.__TEKVOR_HOST__.invoke('enregistrer_fichier_local',
         { dossierApp: 'TEKVOR Atelix Pro', nomFichier: 'essai é.txt', contenuBase64: 'QUJD', ouvrirApres: false })
         .then(fini, (e) => fini('ERREUR ' + e));`,
    );
    assert.equal(chemin, join(s.home, 'Documents', 'TEKVOR Atelix Pro', 'essai _.txt'));
    assert.ok(existsSync(chemin));
    assert.equal(readFileSync(chemin, 'utf8'), 'ABC');
  });

  it('passes the host refusal text to the page', async () => {
    const erreurs = await s.execAsync(
      `const fini = arguments[arguments.length - 1];
       const h = window.__TEKVOR_HOST__;
       Promise.allSettled([
         h.invoke('enregistrer_fichier_local', { dossierApp: 'T', nomFichier: 'x', contenuBase64: 'QU\\nJD', ouvrirApres: false }),
         h.invoke('enregistrer_fichier_local', { dossierApp: 'T' }),
         h.invoke('ouvrir_url_externe', { url: 'http://wa.me/1' }),
         h.invoke('commande_inexistante', {}),
       ]).then((r) => fini(r.map((x) => x.reason)));`,
    );
    assert.deepEqual(erreurs, [
      'Caractère base64 invalide',
      'Argument manquant : nomFichier',
      "Adresse refusée : seule l'ouverture volontaire de WhatsApp ou des pages officielles TEKVOR est autorisée",
      'Commande inconnue : commande_inexistante',
    ]);
  });

  it('cannot be made smaller than 360 × 560', async () => {
    const initial = await s.rect();
    assert.equal(initial.width, 1200);
    assert.equal(initial.height, 800);
    await s.setRect(200, 200);
    const petit = await s.rect();
    assert.equal(petit.width, 360);
    assert.equal(petit.height, 560);
    await s.screenshot('bureau-minimum.png');
  });
});
