/* global document, window -- used inside page.evaluate, which runs in the page */
// The owner's team screen in a plain browser, at the window's default size, on a tablet and on a
// phone, in both themes: a collaborator created with an invitation that offers no link while the
// sharing is stopped, refusals that change nothing, a code checked by hand, access revoked
// and given back, and the server button explaining that sharing needs the installed application.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, premierDemarrage, serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';
import { contrastesInsuffisants } from './contraste.mjs';

const FORMES = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};

async function ouvrirEquipe(page, forme) {
  if (forme === 'bureau') {
    await page.getByRole('button', { name: 'Équipe', exact: true }).first().click();
  } else {
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page.getByRole('button', { name: 'Équipe & Wi-Fi', exact: true }).click();
  }
  await page.getByRole('heading', { name: 'Équipe & Wi-Fi local', level: 1 }).waitFor();
}

const message = (page) => page.locator('.message-equipe');

describe("l'équipe sur l'appareil maître", { timeout: 600_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const [forme, viewport] of Object.entries(FORMES)) {
    it(`creates and manages a collaborator at ${forme} size`, async () => {
      const contexte = await suite.navigateur.newContext({ viewport, hasTouch: forme === 'telephone' });
      const { page, erreurs } = await pageSurveillee(contexte);
      await premierDemarrage(page, suite.serveur.url);
      await ouvrirEquipe(page, forme);
      assert.equal(await page.getByLabel('N° WhatsApp').inputValue(), '+242 ');
      assert.equal(await page.getByLabel('Nom Wi-Fi').inputValue(), 'Wi-Fi Équipe');

      // Sharing needs the installed application; a browser says so and changes nothing.
      await page.getByRole('button', { name: 'Activer le partage Wi-Fi local' }).click();
      await message(page).filter({ hasText: 'En aperçu navigateur, utilisez les paquets' }).waitFor();
      await page.getByText('Serveur Wi-Fi arrêté').waitFor();

      // A PIN of 5 digits is refused with the one message, nothing is created.
      await page.getByLabel('Nom complet *').fill('Grâce Mabiala');
      await page.getByLabel('Identifiant *').fill(' Grace ');
      await page.getByLabel('Mot de passe *').fill('initial1');
      await page.getByLabel('PIN (6 chiffres) *').fill('48a261');
      assert.equal(await page.getByLabel('PIN (6 chiffres) *').inputValue(), '48261');
      await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
      await message(page).filter({ hasText: "Saisissez le nom complet, l'identifiant" }).waitFor();
      assert.equal(await page.locator('.tableau-comptes tbody tr').count(), 1);

      // Then created, with its invitation and a QR code that reads back as the exact link.
      await page.getByLabel('PIN (6 chiffres) *').fill('482615');
      await page.getByLabel('PIN (6 chiffres) *').press('Enter');
      await message(page)
        .filter({ hasText: 'Collaborateur créé (premier accès protégé). Invitation ' })
        .waitFor();
      const code = (await message(page).textContent()).match(/Invitation (\d{6})/)[1];
      // Without a running server no phone could open a link: the block gives the code, says why
      // there is no link yet, and offers to start the sharing (which a browser cannot).
      const bloc = page.locator('.bloc-invitation');
      await bloc.getByText(`Code d'invitation 15 minutes : ${code}`).waitFor();
      await bloc.getByText('Le partage Wi-Fi local est arrêté', { exact: false }).waitFor();
      assert.doesNotMatch(await bloc.textContent(), /rejoindre-equipe|Lien exact/);
      assert.equal(await page.getByRole('img', { name: /^QR Code invitation/ }).count(), 0);
      assert.equal(await page.getByRole('button', { name: 'Envoyer sur WhatsApp' }).count(), 0);
      await bloc.getByRole('button', { name: 'Activer le partage et afficher le lien' }).click();
      await message(page).filter({ hasText: 'En aperçu navigateur, utilisez les paquets' }).waitFor();
      assert.equal(await page.getByLabel('Nom complet *').inputValue(), '');
      assert.equal(await page.getByLabel('N° WhatsApp').inputValue(), '+242 ');
      const ligne = page.locator('.tableau-comptes tbody tr', { hasText: 'grace' });
      assert.deepEqual((await ligne.locator('td').allTextContents()).slice(0, 5), [
        'grace',
        'Grâce Mabiala',
        'Opérateur',
        'À personnaliser',
        'Actif',
      ]);

      // The same identifier in capitals is refused.
      await page.getByLabel('Nom complet *').fill('Autre');
      await page.getByLabel('Identifiant *').fill('GRACE');
      await page.getByLabel('Mot de passe *').fill('initial1');
      await page.getByLabel('PIN (6 chiffres) *').fill('111111');
      await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
      await message(page).filter({ hasText: 'Cet identifiant existe déjà sur cet appareil.' }).waitFor();

      for (const theme of ['clair', 'sombre']) {
        await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
        await page.locator('.bloc-invitation').scrollIntoViewIfNeeded();
        await capture(page, `equipe-invitation-${forme}-${theme}.png`);
        const boite = await message(page).boundingBox();
        assert.ok(
          boite && boite.y >= 0 && boite.y + boite.height <= viewport.height,
          `${forme} ${theme}: message in view`,
        );
        assert.deepEqual(await contrastesInsuffisants(page), [], `${forme} ${theme}`);
      }
      await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'clair'));

      // A code checked by hand is used once.
      await page.getByLabel("Code d'invitation à vérifier").fill(code);
      await page.getByRole('button', { name: "Valider l'invitation" }).click();
      await message(page)
        .filter({ hasText: `Invitation ${code} vérifiée et validée pour Grâce Mabiala (grace).` })
        .waitFor();
      await page.getByLabel("Code d'invitation à vérifier").fill(code);
      await page.getByRole('button', { name: "Valider l'invitation" }).click();
      await message(page).filter({ hasText: 'Cette invitation a déjà été utilisée.' }).waitFor();

      // Access revoked, then given back; a revoked account gets no invitation button.
      await ligne.getByRole('button', { name: 'Révoquer' }).click();
      await message(page).filter({ hasText: 'Accès de grace révoqué immédiatement.' }).waitFor();
      await ligne.getByText('Révoqué').waitFor();
      assert.equal(await ligne.getByRole('button', { name: 'Inviter (15 min)' }).count(), 0);
      await ligne.getByRole('button', { name: 'Réactiver' }).click();
      await message(page).filter({ hasText: 'Compte grace réactivé.' }).waitFor();
      await ligne.getByRole('button', { name: 'Inviter (15 min)' }).click();
      await message(page)
        .filter({ hasText: 'Nouvelle invitation 15 minutes générée pour Grâce Mabiala : code ' })
        .waitFor();
      await capture(page, `equipe-comptes-${forme}.png`);

      // Nothing runs sideways off a phone.
      const debord = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(debord <= 0, `${forme}: page wider than the screen by ${debord}px`);
      assert.deepEqual(erreurs, []);
      await contexte.close();
    });
  }
});
