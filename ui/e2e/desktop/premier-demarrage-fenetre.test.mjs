// First start in the real desktop window: set-up, home, lock, unlock; then a restart of the
// application asks for the PIN again while the data stays.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demarrerXvfb, ouvrirSession } from './harness.mjs';

const PIN = '305917';

// Small page helpers, run inside the window through WebDriver.
const TROUVER_BOUTON = `const b = [...document.querySelectorAll('button')].find((x) => (x.getAttribute('aria-label') ?? x.textContent.trim()) === arguments[0]);`;
const cliquer = (s, nom) => s.exec(`${TROUVER_BOUTON} if (!b) return false; b.click(); return true;`, [nom]);
const texte = (s) => s.exec('return document.body.innerText');
// React listens to input events; set the value through the native setter so it sees the change.
const saisir = (s, libelle, valeur) =>
  s.exec(
    `const l = [...document.querySelectorAll('label')].find((x) => x.textContent.trim() === arguments[0]);
     const champ = l && (l.control ?? document.getElementById(l.htmlFor));
     if (!champ) return false;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, arguments[1]);
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    [libelle, valeur],
  );
// WebKit hands WebDriver the last painted frame: let two frames pass before a screenshot.
const apresRendu = (s) =>
  s.execAsync(
    'const fini = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => fini(true)));',
  );
const attendreTexte = (s, morceau) =>
  s.attendre(async () => (await texte(s)).includes(morceau), { delai: 30_000, quoi: morceau });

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
      await attendreTexte(s, "Initialisation de l'appareil maître");
      assert.ok(await saisir(s, 'Code PIN personnel (6 chiffres) *', PIN));
      assert.ok(await cliquer(s, 'Créer le compte et démarrer'));
      await attendreTexte(s, 'Tableau de bord — Mon Entreprise');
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
