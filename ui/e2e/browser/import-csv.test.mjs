/* global indexedDB, window */
// A CSV import as a user sees it in a plain browser with the real store: the import button is
// disabled and a line counts the rows while it runs, and a file chosen again meanwhile is not
// imported twice. The store is held by a transaction of the test's own at chosen moments, so that
// the running import can be looked at without racing it.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, serveurEtNavigateurDeSuite, TAILLES, premierDemarrage, pageSurveillee } from './outils.mjs';

const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const LIGNES = 1000;

function fichierCsv(nom, nombre, client) {
  const lignes = ['Client / TPE;Postes / Qté;Prix unitaire'];
  for (let i = 0; i < nombre; i += 1) lignes.push(`${client} ${i};${(i % 4) + 1};${5000 + i}`);
  return { name: nom, mimeType: 'text/csv', buffer: Buffer.from(lignes.join('\r\n'), 'utf8') };
}

/**
 * Opens a read-write transaction over the journal and keeps it alive until `liberer()` is called
 * in the page: every record save waits behind it, in the order the transactions were opened.
 */
const retenirLeStockage = (page) =>
  page.evaluate(
    () =>
      new Promise((pret, echec) => {
        const ouverture = indexedDB.open('tekvor_com_tekvor_atelix');
        ouverture.onerror = () => echec(ouverture.error);
        ouverture.onsuccess = () => {
          const base = ouverture.result;
          const transaction = base.transaction('journal', 'readwrite');
          let libere = false;
          window.liberer = () => {
            libere = true;
          };
          const garder = () => {
            if (!libere) transaction.objectStore('journal').count().onsuccess = garder;
          };
          transaction.objectStore('journal').count().onsuccess = () => {
            garder();
            pret();
          };
          transaction.oncomplete = () => base.close();
        };
      }),
  );

const compterJournal = (page) =>
  page.evaluate(
    () =>
      new Promise((ok, echec) => {
        const ouverture = indexedDB.open('tekvor_com_tekvor_atelix');
        ouverture.onerror = () => echec(ouverture.error);
        ouverture.onsuccess = () => {
          const requete = ouverture.result.transaction('journal').objectStore('journal').count();
          requete.onsuccess = () => {
            ouverture.result.close();
            ok(requete.result);
          };
        };
      }),
  );

describe('import CSV dans le navigateur', { timeout: 180_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  it('shows its progress, keeps its button disabled and ignores a file chosen while it runs', async () => {
    const contexte = await suite.navigateur.newContext({ viewport: TAILLES.bureau });
    const { page, erreurs } = await pageSurveillee(contexte);
    await premierDemarrage(page, suite.serveur.url);
    await page.getByRole('button', { name: NOM_MODULE, exact: true }).first().click();
    await page.getByRole('heading', { name: NOM_MODULE, level: 1 }).waitFor();
    const bouton = page.getByRole('button', { name: 'Importer CSV' });
    const choix = page.getByTestId('fichier-csv');
    const progression = page.getByRole('progressbar', { name: 'Importer CSV' });
    const journalAvant = await compterJournal(page);

    await retenirLeStockage(page);
    const fichier = fichierCsv('tickets.csv', LIGNES, 'Cabinet');
    await choix.setInputFiles(fichier);
    await progression.filter({ hasText: `0 / ${LIGNES}` }).waitFor();
    assert.equal(await bouton.isDisabled(), true);

    // The same file again, then another one, while the first import waits for the store.
    await choix.setInputFiles(fichier);
    await choix.setInputFiles(fichierCsv('autres.csv', 3, 'Pharmacie'));

    // Let the first batch through, then hold the store again behind it: the line shows its rows.
    await page.evaluate(() => window.liberer());
    await retenirLeStockage(page);
    await progression.filter({ hasText: `250 / ${LIGNES}` }).waitFor();
    assert.equal(await bouton.isDisabled(), true);
    await capture(page, 'import-csv-en-cours.png');
    await page.evaluate(() => window.liberer());

    await page
      .getByText(`${LIGNES} ligne(s) importée(s) depuis le fichier CSV.`)
      .waitFor({ timeout: 60_000 });
    await page.getByText(`${LIGNES} éléments`, { exact: true }).waitFor();
    assert.equal(await progression.count(), 0);
    assert.equal(await bouton.isDisabled(), false);
    assert.equal(await page.getByText('Pharmacie 0', { exact: true }).count(), 0);
    // One journal entry per imported row, none for the files chosen meanwhile.
    assert.equal((await compterJournal(page)) - journalAvant, LIGNES);

    // Once it has ended, the same file can be chosen again and is imported again.
    await choix.setInputFiles(fichierCsv('autres.csv', 3, 'Pharmacie'));
    await page.getByText('3 ligne(s) importée(s) depuis le fichier CSV.').waitFor();
    await page.getByText(`${LIGNES + 3} éléments`, { exact: true }).waitFor();
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });
});
