// First start in the real desktop window: set-up, home, lock, unlock; then a restart of the
// application asks for the PIN again while the data stays.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demarrerXvfb, ouvrirSession } from './harness.mjs';
import { cliquer, saisir, apresRendu, attendreTexte, creerProprietaire } from './actionsFenetre.mjs';

const PIN = '305917';

describe('premier démarrage dans la fenêtre de bureau', { timeout: 150_000 }, () => {
  let xvfb;
  let home;
  before(async () => {
    xvfb = await demarrerXvfb();
    home = mkdtempSync(join(tmpdir(), 'tekvor-premier-'));
  });
  after(() => {
    xvfb?.stop();
    // The web processes may still be writing their caches for a moment after the window closes.
    if (home) rmSync(home, { recursive: true, force: true, maxRetries: 30, retryDelay: 100 });
  });

  it('creates the owner, locks and unlocks, and asks for the PIN again after a restart', async () => {
    const s = await ouvrirSession(xvfb.display, { home });
    try {
      assert.ok(await creerProprietaire(s, PIN));
      await apresRendu(s);
      await s.screenshot('bureau-premier-accueil.png');
      assert.ok(await cliquer(s, 'Verrouiller la session'));
      await attendreTexte(s, 'Session verrouillée manuellement.');
      assert.ok(await saisir(s, 'Code PIN (6 chiffres) *', PIN));
      await attendreTexte(s, 'PIN complet — prêt à déverrouiller');
      await apresRendu(s);
      await s.screenshot('bureau-premier-verrou.png');
      assert.ok(await cliquer(s, "Déverrouiller l'application"));
      await attendreTexte(s, 'Tableau de bord — Mon Entreprise');
    } finally {
      await s.close();
    }

    const s2 = await ouvrirSession(xvfb.display, { home });
    try {
      await attendreTexte(s2, 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.');
      assert.equal(await s2.exec("return document.querySelector('input').value"), 'proprietaire');
      assert.ok(await saisir(s2, 'Code PIN (6 chiffres) *', PIN));
      assert.ok(await cliquer(s2, "Déverrouiller l'application"));
      await attendreTexte(s2, 'Tableau de bord — Mon Entreprise');
    } finally {
      await s2.close();
    }
  });
});
