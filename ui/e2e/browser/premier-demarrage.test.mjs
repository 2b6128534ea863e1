/* global document, indexedDB -- used inside page.evaluate, which runs in the page */
// First start in a plain browser, as a collaborator's phone or a desktop would load the built
// interface: set-up → home → lock → unlock, with screenshots kept as test artefacts.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, lancerChromium, servirDist, TAILLES } from './outils.mjs';

const PIN = '482615';

describe('premier démarrage dans le navigateur', { timeout: 180_000 }, () => {
  let serveur;
  let navigateur;
  before(async () => {
    serveur = await servirDist();
    navigateur = await lancerChromium();
  });
  after(async () => {
    await navigateur?.close();
    await serveur?.close();
  });

  for (const forme of ['telephone', 'bureau']) {
    it(`set-up, home, lock and unlock at ${forme} size`, async () => {
      const contexte = await navigateur.newContext({
        viewport: TAILLES[forme],
        hasTouch: forme === 'telephone',
      });
      const page = await contexte.newPage();
      const erreurs = [];
      page.on('pageerror', (e) => erreurs.push(e.message));
      await page.goto(serveur.url);

      await page.getByText("Initialisation de l'appareil maître").waitFor();
      await capture(page, `navigateur-${forme}-1-assistant.png`);
      await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
      await page.getByRole('button', { name: 'Configurer ma structure' }).click();
      await page.getByLabel('Nom de votre structure').fill('Atelier Mpila');
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await page
        .getByRole('heading', { name: 'Tableau de bord — Atelier Mpila' })
        .waitFor({ timeout: 30_000 });
      await capture(page, `navigateur-${forme}-2-accueil.png`);

      // A reload keeps the session.
      await page.reload();
      await page.getByRole('heading', { name: 'Tableau de bord — Atelier Mpila' }).waitFor();

      await page.getByRole('button', { name: 'Verrouiller la session' }).click();
      await page.getByText('Session verrouillée manuellement.').waitFor();
      await page.getByLabel('Code PIN (6 chiffres) *').fill('111111');
      await page.getByRole('button', { name: "Déverrouiller l'application" }).click();
      await page.getByText('Code PIN incorrect. Veuillez réessayer.').waitFor({ timeout: 30_000 });
      assert.equal(await page.getByLabel('Code PIN (6 chiffres) *').inputValue(), '');
      await page.getByLabel('Code PIN (6 chiffres) *').fill(PIN);
      await page.getByText('PIN complet — prêt à déverrouiller').waitFor();
      await capture(page, `navigateur-${forme}-3-verrou.png`);
      await page.getByRole('button', { name: "Déverrouiller l'application" }).click();
      await page
        .getByRole('heading', { name: 'Tableau de bord — Atelier Mpila' })
        .waitFor({ timeout: 30_000 });

      // Only the hash is stored, never the PIN.
      const stocke = await page.evaluate(
        () =>
          new Promise((ok, ko) => {
            const r = indexedDB.open('tekvor_com_tekvor_atelix');
            r.onerror = () => ko(r.error);
            r.onsuccess = () => {
              const t = r.result.transaction('comptes').objectStore('comptes').getAll();
              t.onsuccess = () => ok(t.result);
            };
          }),
      );
      assert.equal(stocke.length, 1);
      assert.match(stocke[0].pin_hash_hex, /^[0-9a-f]{64}$/);
      assert.ok(!JSON.stringify(stocke).includes(PIN));
      assert.deepEqual(erreurs, []);
      await contexte.close();
    });
  }

  it('every layout and theme draws its screens (screenshots)', async () => {
    for (const [forme, taille] of Object.entries(TAILLES)) {
      const contexte = await navigateur.newContext({ viewport: taille, hasTouch: forme === 'telephone' });
      const page = await contexte.newPage();
      await page.goto(serveur.url);
      await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 30_000 });
      await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
      await page.getByTestId('total-enregistrements').getByText('15').waitFor();
      for (const theme of ['clair', 'sombre']) {
        const actuel = await page.evaluate(() => document.documentElement.dataset.theme);
        if (actuel !== theme) {
          if (forme === 'telephone') {
            await page.getByRole('button', { name: 'Menu principal' }).click();
            await page
              .getByRole('navigation', { name: 'Menu principal' })
              .getByRole('button', { name: /^Mode / })
              .click();
          } else await page.getByRole('button', { name: 'Changer de thème' }).click();
        }
        assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
        await capture(page, `ecrans-${forme}-${theme}-accueil.png`);
        await page
          .getByRole('button', { name: 'Menu principal' })
          .or(page.getByRole('button', { name: 'Masquer menu' }))
          .click();
        await capture(page, `ecrans-${forme}-${theme}-menu.png`);
        await page
          .getByRole('button', { name: 'Menu principal' })
          .or(page.getByRole('button', { name: 'Afficher menu' }))
          .click();
        for (const [ecran, titre] of [
          ['Aide', /^Aide interactive hors ligne/],
          ['Journal', /^Journal d'audit chaîné/],
          ['Paramètres', /^Paramètres$/],
        ]) {
          await page
            .getByRole('button', { name: 'Menu principal' })
            .or(page.getByRole('button', { name: /^(Masquer|Afficher) menu$/ }))
            .first()
            .click();
          const menu = page.getByRole('navigation', { name: 'Menu principal' });
          if (await menu.isVisible()) {
            await menu
              .getByRole('button', {
                name: ecran === 'Journal' ? 'Journal SHA-256' : ecran === 'Aide' ? 'Aide interactive' : ecran,
              })
              .click();
          } else {
            await page.getByRole('button', { name: /^(Masquer|Afficher) menu$/ }).click();
            if (ecran === 'Journal')
              await page
                .getByRole('navigation', { name: 'Navigation principale' })
                .getByRole('button', { name: 'Audit' })
                .click();
            else if (ecran === 'Aide')
              await page
                .getByRole('navigation', { name: 'Navigation principale' })
                .getByRole('button', { name: 'Aide' })
                .click();
            else await page.getByRole('button', { name: 'Paramètres' }).click();
          }
          await page.getByRole('heading', { name: titre }).waitFor();
          if (ecran === 'Aide') await page.getByRole('tab', { name: /Tickets/ }).click();
          await capture(
            page,
            `ecrans-${forme}-${theme}-${ecran
              .toLowerCase()
              .normalize('NFD')
              .replace(/[^a-z]/g, '')}.png`,
          );
        }
        await page
          .getByRole('button', { name: 'Accueil' })
          .or(page.getByRole('button', { name: 'Menu principal' }))
          .first()
          .click();
        const menu = page.getByRole('navigation', { name: 'Menu principal' });
        if (await menu.isVisible()) await menu.getByRole('button', { name: 'Tableau de bord' }).click();
        await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor();
      }
      await contexte.close();
    }
  });
});
