/* global document -- used inside page.evaluate, which runs in the page */
// Backups and sync packages as a user meets them in a plain browser with the real store: a backup
// made from the settings screen brings the data back after they were changed, a wrong passphrase
// restores nothing, and a sync package holding a record changed on both sides opens the conflict
// dialog. The dialogs are captured in both themes and checked for contrast.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { capture, serveurEtNavigateurDeSuite, premierDemarrage, pageSurveillee } from './outils.mjs';
import { contrastesInsuffisants } from './contraste.mjs';

const DISPOSITIONS = {
  bureau: { width: 1200, height: 800 },
  telephone: { width: 390, height: 844 },
};
const PHRASE = 'mangue verte 2026';

describe('sauvegardes et synchronisation dans le navigateur', { timeout: 300_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const [forme, taille] of Object.entries(DISPOSITIONS)) {
    it(`restores a backup and shows a sync conflict at ${forme} size`, async () => {
      const contexte = await suite.navigateur.newContext({
        viewport: taille,
        hasTouch: forme === 'telephone',
        acceptDownloads: true,
      });
      const { page, erreurs } = await pageSurveillee(contexte);
      const defauts = [];
      /** Captures the screen in both themes and notes every text drawn below the contrast minimum. */
      async function regarder(nom) {
        for (const theme of ['clair', 'sombre']) {
          await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
          await capture(page, `echanges-${forme}-${theme}-${nom}.png`);
          for (const d of await contrastesInsuffisants(page))
            defauts.push(`${nom} ${theme}: « ${d.texte} » ${d.couleur} sur ${d.fond} : ${d.rapport}`);
        }
        await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'clair'));
      }
      const total = page.getByTestId('total-enregistrements');
      async function allerA(entree, titre) {
        if (forme === 'bureau') {
          await page.getByRole('banner').getByRole('button', { name: entree, exact: true }).click();
        } else {
          await page.getByRole('button', { name: 'Menu principal' }).click();
          await page
            .getByRole('navigation', { name: 'Menu principal' })
            .getByRole('button', { name: entree, exact: true })
            .click();
        }
        await page.getByRole('heading', { name: titre }).first().waitFor();
      }
      const accueil = async () => {
        if (forme === 'bureau')
          await page
            .getByRole('navigation', { name: 'Navigation principale' })
            .getByRole('button', { name: 'Accueil', exact: true })
            .click();
        else {
          await page.getByRole('button', { name: 'Menu principal' }).click();
          await page
            .getByRole('navigation', { name: 'Menu principal' })
            .getByRole('button', { name: 'Tableau de bord', exact: true })
            .click();
        }
        await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor();
      };
      const message = page.locator('.ligne-message-reglages');

      await premierDemarrage(page, suite.serveur.url);
      await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
      await total.getByText('15').waitFor();
      await allerA('Paramètres', /^Paramètres$/);

      // Export: a short passphrase is refused in the dialog, a good one saves the file.
      await page.getByRole('button', { name: 'Exporter sauvegarde AES-256-GCM' }).click();
      const exportDialogue = page.getByRole('dialog', { name: 'Exporter une sauvegarde chiffrée' });
      await exportDialogue.waitFor();
      await exportDialogue.getByLabel('Phrase secrète *').fill('abcde');
      await exportDialogue.getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
      await exportDialogue.getByText('La phrase secrète doit contenir au moins 6 caractères.').waitFor();
      await regarder('export-erreur');
      await exportDialogue.getByLabel('Phrase secrète *').fill(PHRASE);
      const [telechargement] = await Promise.all([
        page.waitForEvent('download'),
        exportDialogue.getByLabel('Phrase secrète *').press('Enter'),
      ]);
      assert.match(telechargement.suggestedFilename(), /^atlx-sauvegarde-\d{13}\.tekvor\.json$/);
      const cheminSauvegarde = await telechargement.path();
      const enveloppe = JSON.parse(await readFile(cheminSauvegarde, 'utf8'));
      assert.equal(enveloppe.iterations, 600000);
      await exportDialogue.waitFor({ state: 'detached' });
      await message.getByText(/^Sauvegarde chiffrée AES-256-GCM créée\. /).waitFor();

      // The data change: the examples are erased.
      await page.getByRole('button', { name: 'Effacer les exemples' }).click();
      await message.getByText(/^15 exemples supprimés/).waitFor();

      // Restore: a wrong passphrase restores nothing; the right one brings the 15 records back.
      const [choix] = await Promise.all([
        page.waitForEvent('filechooser'),
        page.getByRole('button', { name: 'Restaurer sauvegarde' }).click(),
      ]);
      await choix.setFiles(cheminSauvegarde);
      const restauration = page.getByRole('dialog', { name: 'Restaurer une sauvegarde chiffrée' });
      await restauration.waitFor();
      await restauration.getByLabel('Phrase secrète *').fill('mangue mûre');
      await restauration.getByRole('button', { name: 'Déchiffrer et restaurer' }).click();
      await restauration.getByText('Phrase secrète incorrecte ou fichier de sauvegarde invalide.').waitFor();
      await regarder('restauration-erreur');
      await restauration.getByLabel('Phrase secrète *').fill(PHRASE);
      await restauration.getByRole('button', { name: 'Déchiffrer et restaurer' }).click();
      await message.getByText('Sauvegarde restaurée : 5 module(s), 15 fiche(s).').waitFor();
      await restauration.waitFor({ state: 'detached' });
      await accueil();
      await total.getByText('15').waitFor();

      // Sync, on the team screen: this installation's package, with one record changed at the same
      // version, is a package from a second installation that edited that record in parallel.
      if (forme === 'bureau') {
        await page
          .getByRole('navigation', { name: 'Navigation principale' })
          .getByRole('button', { name: 'Équipe', exact: true })
          .click();
        await page.getByRole('heading', { name: 'Équipe & Wi-Fi local', level: 1 }).waitFor();
      } else {
        await allerA('Équipe & Wi-Fi', /^Équipe & Wi-Fi local$/);
      }
      const messageEquipe = page.locator('.message-equipe');
      const [paquetTelecharge] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Exporter paquet sync (.json)' }).click(),
      ]);
      assert.match(paquetTelecharge.suggestedFilename(), /^sync-atlx-\d{13}\.json$/);
      await messageEquipe
        .getByText(/^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. /)
        .waitFor();
      const paquet = JSON.parse(await readFile(await paquetTelecharge.path(), 'utf8'));
      const fiche = paquet.tables.interventions_it[0];
      fiche.nom_client = `${fiche.nom_client} (poste 2)`;
      fiche.op_uuid = 'op-poste-2';
      paquet.tables.stocks_materiel[1].designation += ' — révisé';
      const [choixPaquet] = await Promise.all([
        page.waitForEvent('filechooser'),
        page.getByRole('button', { name: 'Importer paquet sync (.json)' }).click(),
      ]);
      await choixPaquet.setFiles({
        name: 'sync-atlx-poste2.json',
        mimeType: 'application/json',
        buffer: Buffer.from(JSON.stringify(paquet, null, 2)),
      });
      const conflit = page.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
      await conflit.getByRole('heading', { name: 'Conflit de synchronisation (2 restants)' }).waitFor();
      await messageEquipe
        .getByText('Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 2 conflit(s) à arbitrer.')
        .waitFor();
      await conflit.getByText('Conflit paquet local (.json)').waitFor();
      assert.equal(await conflit.locator('tr.difference').count(), 1);
      await regarder('conflit');
      // The header stays whole over the rows scrolled under it.
      await conflit.locator('.defilement-conflit').evaluate((e) => (e.scrollTop = 95));
      await regarder('conflit-defile');
      await conflit.getByRole('button', { name: 'Prendre la version distante' }).click();
      await conflit.getByRole('heading', { name: 'Conflit de synchronisation (1 restant)' }).waitFor();
      // The choice and the conflicts set aside are told over whatever screen is open.
      const avis = page.locator('.avis-racine');
      await avis.getByText(/^Conflit résolu sur .{1,10} \(version distante appliquée\)\.$/).waitFor();
      await page.keyboard.press('Escape');
      await conflit.waitFor({ state: 'detached' });
      await avis.getByText(/^1 conflit reporté : aucune fiche n'a été modifiée\./).waitFor();
      await regarder('conflit-reporte');

      assert.deepEqual(defauts, []);
      assert.deepEqual(erreurs, []);
      await contexte.close();
    });
  }
});
