/* global document -- used inside page.evaluate, which runs in the page */
// The settings screen's document sections as a user drives them at the window's default size, on a
// tablet and on a phone, in both themes: identity saved and shown on the dashboard, a logo
// imported and previewed, check boxes, the way back to a handwritten signature, orientations
// chosen and reset. Every text stays legible.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { crc32, deflateSync } from 'node:zlib';
import { capture, premierDemarrage, serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';
import { contrastesInsuffisants } from './contraste.mjs';

const FORMES = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};

/** A small PNG: a blue square with a gold band, enough to see in the preview. */
function petitPng(cote = 24) {
  const morceau = (type, donnees) => {
    const longueur = Buffer.alloc(4);
    longueur.writeUInt32BE(donnees.length);
    const corps = Buffer.concat([Buffer.from(type, 'ascii'), donnees]);
    const somme = Buffer.alloc(4);
    somme.writeUInt32BE(crc32(corps));
    return Buffer.concat([longueur, corps, somme]);
  };
  const entete = Buffer.alloc(13);
  entete.writeUInt32BE(cote, 0);
  entete.writeUInt32BE(cote, 4);
  entete.set([8, 2, 0, 0, 0], 8);
  const lignes = [];
  for (let y = 0; y < cote; y++) {
    const ligne = [0];
    for (let x = 0; x < cote; x++)
      ligne.push(...(y > cote / 2 - 3 && y < cote / 2 + 3 ? [232, 168, 8] : [29, 63, 145]));
    lignes.push(Buffer.from(ligne));
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    morceau('IHDR', entete),
    morceau('IDAT', deflateSync(Buffer.concat(lignes))),
    morceau('IEND', Buffer.alloc(0)),
  ]);
}

async function ouvrirParametres(page, forme) {
  if (forme === 'bureau') {
    await page.getByRole('banner').getByRole('button', { name: 'Paramètres', exact: true }).click();
  } else {
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page
      .getByRole('navigation', { name: 'Menu principal' })
      .getByRole('button', { name: 'Paramètres', exact: true })
      .click();
  }
  await page.getByRole('heading', { name: 'Paramètres', level: 1 }).waitFor();
}

async function importer(page, bouton, fichier) {
  const [choix] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: bouton }).click(),
  ]);
  await choix.setFiles(fichier);
}

const message = (page) => page.locator('.ligne-message-reglages span');
const ligneOrientation = (page, libelle) => page.getByRole('group', { name: libelle });
const choixCourant = async (page, libelle) =>
  ligneOrientation(page, libelle).getByRole('radio', { checked: true }).textContent();

describe('paramètres des documents', { timeout: 600_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const [forme, viewport] of Object.entries(FORMES)) {
    it(`edits the identity, visuals and orientations at ${forme} size`, async () => {
      const contexte = await suite.navigateur.newContext({ viewport, hasTouch: forme === 'telephone' });
      const { page, erreurs } = await pageSurveillee(contexte);
      await premierDemarrage(page, suite.serveur.url);
      await ouvrirParametres(page, forme);
      await capture(page, `reglages-haut-${forme}.png`);

      // Jump links only where the sections sit far below one another.
      const liens = page.getByRole('navigation', { name: 'Sections des paramètres' });
      assert.equal(await liens.count(), forme === 'telephone' ? 1 : 0);
      if (forme === 'telephone') {
        await liens.getByRole('link', { name: 'Orientation' }).click();
        await page.waitForFunction(() => {
          const h = document.getElementById('titre-orientation');
          return document.activeElement === h && h.getBoundingClientRect().top < 300;
        });
      }

      // Identity: edits stay on screen until the button saves them all.
      await page.getByLabel('Entreprise *').fill('Atelier Bacongo');
      await page.getByLabel('Pays & devise').selectOption('CD');
      assert.equal(
        await page.getByLabel('Mentions en-tête A4').inputValue(),
        'République démocratique du Congo\nDevise : CDF (CDF)',
      );
      await page.getByLabel('Ville signature').fill('Kinshasa');
      await page.getByLabel('Fonction').fill('Gérant');
      await page.getByLabel('Signataire').fill('Jean Mabiala');
      await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
      await message(page)
        .filter({ hasText: 'Identité et préférences documentaires enregistrées.' })
        .waitFor();

      // Visuals: a real PNG is taken and previewed, a text file is refused.
      await importer(page, 'Importer mon logo', {
        name: 'logo.png',
        mimeType: 'image/png',
        buffer: petitPng(),
      });
      await message(page).filter({ hasText: 'Visuel importé et activé pour vos documents A4.' }).waitFor();
      const apercu = page.getByRole('img', { name: 'Aperçu du logo' });
      await apercu.waitFor();
      assert.ok(await apercu.evaluate((img) => img.complete && img.naturalWidth === 24));
      assert.equal(await page.getByLabel('Afficher mon logo sur les PDF').isChecked(), true);
      await importer(page, 'Importer mon cachet', {
        name: 'cachet.png',
        mimeType: 'image/png',
        buffer: Buffer.from('pas une image'),
      });
      await message(page).filter({ hasText: 'Impossible de charger ce fichier image.' }).waitFor();
      assert.equal(await page.getByRole('img', { name: 'Aperçu du cachet' }).count(), 0);

      await page.getByLabel('Afficher mon logo sur les PDF').uncheck();
      await page.getByLabel('Apposer ma signature').check();
      await page.getByLabel('Apposer mon cachet').check();
      await page.getByRole('button', { name: 'Retour au manuscrit' }).click();
      await message(page)
        .filter({
          hasText:
            'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.',
        })
        .waitFor();
      assert.equal(await page.getByLabel('Apposer ma signature').isChecked(), false);
      assert.equal(await page.getByLabel('Apposer mon cachet').isChecked(), false);
      assert.equal(await page.getByLabel('Afficher mon logo sur les PDF').isChecked(), false);

      // Orientation: a click, then the keyboard; each choice is stored at once.
      await ligneOrientation(page, 'Fiches individuelles').getByRole('radio', { name: 'Paysage' }).click();
      await message(page)
        .filter({ hasText: 'Orientation des fiches individuelles enregistrée : Paysage.' })
        .waitFor();
      await ligneOrientation(page, 'États récapitulatifs & tableaux')
        .getByRole('radio', { name: 'Paysage' })
        .focus();
      await page.keyboard.press('ArrowRight');
      await message(page)
        .filter({ hasText: 'Orientation des états récapitulatifs enregistrée : Portrait.' })
        .waitFor();
      assert.equal(await choixCourant(page, 'États récapitulatifs & tableaux'), 'Portrait');
      assert.deepEqual(
        JSON.parse(await page.evaluate(() => localStorage.getItem('tekvor-doc-orientation-v1'))),
        {
          fiche: 'landscape',
          liste: 'portrait',
          vierge: 'landscape',
          contrat: 'portrait',
          derniere: 'portrait',
        },
      );

      for (const theme of ['clair', 'sombre']) {
        await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
        for (const section of ['identite', 'visuels', 'orientation', 'whatsapp', 'affichage']) {
          await page.evaluate((id) => document.getElementById(id).scrollIntoView(), `reglages-${section}`);
          await capture(page, `reglages-${section}-${forme}-${theme}.png`);
          // The last result stays in view under the header wherever the user works.
          const boite = await message(page).boundingBox();
          assert.ok(boite && boite.y >= 0 && boite.y < 140, `${section} ${forme} ${theme}: message in view`);
        }
        assert.deepEqual(await contrastesInsuffisants(page), [], `${forme} ${theme}`);
      }
      await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'clair'));

      await page.getByRole('button', { name: 'Rétablir les recommandations (Portrait / Paysage)' }).click();
      await message(page)
        .filter({
          hasText:
            'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).',
        })
        .waitFor();
      assert.equal(await choixCourant(page, 'Fiches individuelles'), 'Portrait');
      assert.equal(await choixCourant(page, 'États récapitulatifs & tableaux'), 'Paysage');
      assert.equal(await choixCourant(page, 'Fiches vierges terrain (PDF)'), 'Paysage');
      await page.getByRole('button', { name: 'Fermer' }).click();
      assert.equal(await message(page).count(), 0);

      // The saved profile reaches every screen at once, and survives a restart.
      await page.getByRole('button', { name: 'Accueil', exact: true }).first().click();
      await page.getByRole('heading', { name: 'Tableau de bord — Atelier Bacongo' }).waitFor();
      await page.reload();
      await page
        .getByRole('heading', { name: 'Tableau de bord — Atelier Bacongo' })
        .waitFor({ timeout: 30_000 });
      await ouvrirParametres(page, forme);
      assert.equal(await page.getByLabel('Entreprise *').inputValue(), 'Atelier Bacongo');
      assert.equal(await page.getByLabel('Ville signature').inputValue(), 'Kinshasa');
      await page.getByRole('img', { name: 'Aperçu du logo' }).waitFor();

      assert.deepEqual(erreurs, []);
      await contexte.close();
    });
  }
});
