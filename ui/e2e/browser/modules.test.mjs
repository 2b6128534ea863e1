/* global document -- used inside evaluate, which runs in the page */
// A technician's day in module 1, in a plain browser at desktop and phone sizes: create a
// ticket, edit it, find it, delete it; then bring tickets in from a CSV file.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, serveurEtNavigateurDeSuite, TAILLES, premierDemarrage, pageSurveillee } from './outils.mjs';

const PIN = '482615';
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const NOM_COURT = 'Tickets & Interventions';

async function ouvrirModule1(page, telephone) {
  await page
    .getByRole('button', { name: telephone ? NOM_COURT : NOM_MODULE, exact: true })
    .first()
    .click();
  await page.getByRole('heading', { name: NOM_MODULE, level: 1 }).waitFor();
}

const lignes = (page, telephone) =>
  telephone
    ? page.locator('.liste-telephone [role="row"].ligne-telephone:not(.entete-liste):not(.total)')
    : page.locator('.liste-bureau tbody tr:not(.espaceur)');

describe('module 1 dans le navigateur', { timeout: 240_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const forme of ['bureau', 'telephone']) {
    const telephone = forme === 'telephone';
    it(`creates, edits, searches and deletes a ticket at ${forme} size`, async () => {
      const contexte = await suite.navigateur.newContext({ viewport: TAILLES[forme], hasTouch: telephone });
      const { page, erreurs } = await pageSurveillee(contexte);
      await premierDemarrage(page, suite.serveur.url, PIN);
      await ouvrirModule1(page, telephone);
      await page.getByText(`Aucun élément enregistré dans ${NOM_MODULE}.`).waitFor();

      await page.getByRole('button', { name: 'Ajouter Ticket IT' }).click();
      if (telephone) await page.getByText('Nouveau · Ticket IT').waitFor();
      assert.match(await page.getByLabel(/^N° ticket \/ bon/).inputValue(), /^INT-\d{4}-\d{4}$/);
      await page.getByLabel(/^Client \/ TPE/).fill('Cabinet Mavoungou');
      await page.getByLabel(/^Équipement \/ Modèle/).fill('HP ProBook 450 G8');
      await page.getByLabel(/^Postes \/ Qté/).fill('4');
      await page.getByLabel(/^Prix unitaire/).fill('25 000');
      await page.getByLabel(/^Montant reçu/).fill('60000');
      assert.equal(await page.getByLabel(/^Total facture/).inputValue(), '100 000 FCFA');
      assert.equal(await page.getByLabel(/^Solde à payer/).inputValue(), '40 000 FCFA');
      await capture(page, `modules-${forme}-formulaire.png`);
      await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
      await page.getByText('Enregistrement créé avec succès.').waitFor();
      await page.getByText('1 élément', { exact: true }).waitFor();
      assert.equal(await lignes(page, telephone).count(), 1);
      await capture(page, `modules-${forme}-liste.png`);

      if (telephone) {
        await page.getByRole('button', { name: 'Actions pour INT-', exact: false }).click();
        await page.getByRole('button', { name: "Modifier l'enregistrement" }).click();
      } else {
        await page.getByRole('button', { name: 'Modifier', exact: true }).click();
      }
      await page.getByRole('heading', { name: 'Modifier — Ticket IT' }).waitFor();
      await page.getByLabel(/^Client \/ TPE/).fill('Pharmacie du Plateau');
      await page.getByLabel(/^Client \/ TPE/).press('Enter');
      await page.getByText('Modifications enregistrées.').waitFor();

      const recherche = page.getByRole('searchbox', { name: `Rechercher dans ${NOM_MODULE}` });
      await recherche.fill('plateau');
      assert.equal(await lignes(page, telephone).count(), 1);
      await recherche.fill('mavoungou');
      await page.getByText('Aucun résultat ne correspond à votre recherche ou à vos filtres.').waitFor();
      await page.getByRole('button', { name: 'Effacer les filtres' }).click();
      assert.equal(await recherche.inputValue(), '');

      // The record view, then its delete.
      if (telephone) await lignes(page, telephone).first().locator('.cellule-telephone').first().click();
      else await page.getByRole('button', { name: 'Ouvrir', exact: true }).click();
      await page.getByRole('heading', { name: /^Fiche Ticket IT — INT-/ }).waitFor();
      await page.getByText('Pharmacie du Plateau').waitFor();
      await capture(page, `modules-${forme}-fiche.png`);
      await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
      const dialogue = page.getByRole('dialog', { name: 'Confirmer la suppression' });
      await dialogue
        .getByText('Voulez-vous supprimer définitivement cette fiche (Ticket IT) ?', { exact: false })
        .waitFor();
      // The keyboard stays in the dialog, never on the buttons behind it, both ways round.
      for (const touche of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
        await page.keyboard.press(touche);
        assert.ok(
          await dialogue.evaluate((d) => d.contains(document.activeElement)),
          `${forme}: the focus left the dialog after ${touche}`,
        );
      }
      // Escape closes it and deletes nothing; the focus is back on "Supprimer".
      await page.keyboard.press('Escape');
      await dialogue.waitFor({ state: 'detached' });
      assert.equal(
        await page
          .getByRole('button', { name: 'Supprimer', exact: true })
          .evaluate((b) => b === document.activeElement),
        true,
      );
      await page.getByText('Pharmacie du Plateau').waitFor();
      await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
      await dialogue.getByRole('button', { name: 'Confirmer la suppression' }).click();
      await page.getByText('1 élément(s) supprimé(s) définitivement.').waitFor();
      await page.getByText(`Aucun élément enregistré dans ${NOM_MODULE}.`).waitFor();

      assert.deepEqual(erreurs, []);
      await contexte.close();
    });
  }

  it('imports a CSV file and shows its rows', async () => {
    const contexte = await suite.navigateur.newContext({ viewport: TAILLES.bureau });
    const page = await contexte.newPage();
    await premierDemarrage(page, suite.serveur.url, PIN);
    await ouvrirModule1(page, false);
    const csv =
      '\uFEFFN° ticket / bon;Client / TPE;Postes / Qté;Prix unitaire;Montant reçu;N° série, panne constatée, pièces posées & garantie\r\n' +
      'ATLX-IMP-1;Cybercafé Moungali;2;"15 000";10000;"Écran; clavier ""AZERTY"""\r\n' +
      ';École Saint-Joseph;1;30000;30000;\r\n';
    await page
      .getByTestId('fichier-csv')
      .setInputFiles({ name: 'tickets.csv', mimeType: 'text/csv', buffer: Buffer.from(csv, 'utf8') });
    await page.getByText('2 ligne(s) importée(s) depuis le fichier CSV.').waitFor();
    await page.getByText('2 éléments', { exact: true }).waitFor();
    await page.getByRole('cell', { name: 'Cybercafé Moungali' }).waitFor();
    await page.getByRole('cell', { name: 'École Saint-Joseph' }).waitFor();
    await page.getByRole('cell', { name: '30 000 FCFA' }).first().waitFor();
    await contexte.close();
  });
});
