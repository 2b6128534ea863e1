/* global document, indexedDB -- used inside page.evaluate, which runs in the page */
// First start in a plain browser, as a collaborator's phone or a desktop would load the built
// interface: set-up → home → lock → unlock, with screenshots kept as test artefacts.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, serveurEtNavigateurDeSuite, TAILLES, pageSurveillee } from './outils.mjs';

const PIN = '482615';

describe('premier démarrage dans le navigateur', { timeout: 180_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const forme of ['telephone', 'bureau']) {
    it(`set-up, home, lock and unlock at ${forme} size`, async () => {
      const contexte = await suite.navigateur.newContext({
        viewport: TAILLES[forme],
        hasTouch: forme === 'telephone',
      });
      const { page, erreurs } = await pageSurveillee(contexte);
      await page.goto(suite.serveur.url);

      await page.getByText("Initialisation de l'appareil maître").waitFor();
      await capture(page, `navigateur-${forme}-1-assistant.png`);
      // A refusal about the PIN stays on its step.
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await page.getByText('Le code PIN doit comporter exactement 6 chiffres.').waitFor();
      await page.getByRole('button', { name: 'Configurer ma structure' }).click();
      await page
        .getByText('Le code PIN doit comporter exactement 6 chiffres.')
        .waitFor({ state: 'detached' });
      await page.getByRole('button', { name: 'Précédent' }).click();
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
      // The focus waits in the PIN box: typing then Enter, at opening and after a refusal.
      await page.keyboard.type('111111');
      await page.keyboard.press('Enter');
      await page.getByText('Code PIN incorrect. Veuillez réessayer.').waitFor({ timeout: 30_000 });
      assert.equal(await page.getByLabel('Code PIN (6 chiffres) *').inputValue(), '');
      await page.keyboard.type(PIN);
      await page.getByText('PIN complet — prêt à déverrouiller').waitFor();
      await capture(page, `navigateur-${forme}-3-verrou.png`);
      await page.keyboard.press('Enter');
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

  // Opens a screen the way a user of that layout would: the drawer on phones and tablets, the
  // side bar or the header on desktops.
  async function ouvrir(page, forme, { tiroir, laterale, titre }) {
    if (forme === 'bureau') {
      if (laterale)
        await page
          .getByRole('navigation', { name: 'Navigation principale' })
          .getByRole('button', { name: laterale })
          .click();
      else await page.getByRole('button', { name: tiroir, exact: true }).click();
    } else {
      await page.getByRole('button', { name: 'Menu principal' }).click();
      await page
        .getByRole('navigation', { name: 'Menu principal' })
        .getByRole('button', { name: tiroir, exact: true })
        .click();
    }
    await page.getByRole('heading', { name: titre }).waitFor();
  }

  it('every layout and theme draws its screens (screenshots)', async () => {
    for (const [forme, taille] of Object.entries(TAILLES)) {
      const contexte = await suite.navigateur.newContext({
        viewport: taille,
        hasTouch: forme === 'telephone',
      });
      const { page, erreurs } = await pageSurveillee(contexte);
      await page.goto(suite.serveur.url);
      await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 30_000 });
      await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
      await page.getByTestId('total-enregistrements').getByText('15').waitFor();
      for (const theme of ['clair', 'sombre']) {
        if (theme === 'sombre') {
          if (forme === 'telephone') {
            await page.getByRole('button', { name: 'Menu principal' }).click();
            await page
              .getByRole('navigation', { name: 'Menu principal' })
              .getByRole('button', { name: 'Mode sombre' })
              .click();
          } else await page.getByRole('button', { name: 'Changer de thème' }).click();
        }
        assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
        const nom = (ecran) => `ecrans-${forme}-${theme}-${ecran}.png`;
        await capture(page, nom('accueil'));
        if (forme !== 'bureau') {
          await page.getByRole('button', { name: 'Menu principal' }).click();
          await capture(page, nom('menu'));
          await page.getByRole('button', { name: 'Menu principal' }).click();
        }
        await ouvrir(page, forme, {
          tiroir: 'Aide interactive',
          laterale: 'Aide',
          titre: /^Aide interactive hors ligne/,
        });
        await page.getByRole('tab', { name: /Tickets/ }).click();
        await capture(page, nom('aide'));
        await ouvrir(page, forme, {
          tiroir: 'Journal SHA-256',
          laterale: 'Audit',
          titre: /^Journal d'audit chaîné/,
        });
        await page.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }).click();
        await page.getByText('Chaîne SHA-256 intacte (2 entrées).').waitFor();
        await capture(page, nom('journal'));
        await ouvrir(page, forme, { tiroir: 'Paramètres', titre: /^Paramètres$/ });
        await capture(page, nom('parametres'));
        await ouvrir(page, forme, { tiroir: 'À propos', laterale: 'À propos', titre: /^À propos — / });
        await capture(page, nom('apropos'));
        // The module screen, then home again through the layout's own way back.
        await ouvrir(page, forme, {
          tiroir: 'Tableau de bord',
          laterale: 'Accueil',
          titre: /^Tableau de bord/,
        });
        await page.locator('.acces-rapide button').first().click();
        await page.locator('.acces-rapide').waitFor({ state: 'detached' });
        await capture(page, nom('module'));
        await ouvrir(page, forme, {
          tiroir: 'Tableau de bord',
          laterale: 'Accueil',
          titre: /^Tableau de bord/,
        });
      }
      assert.deepEqual(erreurs, []);
      await contexte.close();
    }
  });
});
