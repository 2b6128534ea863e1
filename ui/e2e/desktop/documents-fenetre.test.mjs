// Documents in the real desktop window: the list of module 1 exported as a PDF lands in the
// Documents folder under the product's folder, and the A4 viewer pages through its sheets.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fenetreDeSuite } from './harness.mjs';
import { cliquer, texte, apresRendu, attendreTexte, creerProprietaire } from './actionsFenetre.mjs';

const PIN = '305917';
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';

/** Hands a CSV file of `nombre` tickets to the list's hidden file input, as a file choice would. */
const importerCsv = (s, nombre) =>
  s.exec(
    `const lignes = ['Client / TPE;Postes / Qté;Prix unitaire'];
     for (let i = 0; i < arguments[0]; i += 1) lignes.push('Client ' + (i + 1) + ';1;' + (5000 + i));
     const choix = new DataTransfer();
     choix.items.add(new File([lignes.join('\\r\\n')], 'tickets.csv', { type: 'text/csv' }));
     const entree = document.querySelector('[data-testid="fichier-csv"]');
     entree.files = choix.files;
     entree.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    [nombre],
  );

describe('documents dans la fenêtre de bureau', { timeout: 180_000 }, () => {
  const s = fenetreDeSuite();

  it('saves the list PDF under Documents and pages through the A4 viewer', async () => {
    assert.ok(await creerProprietaire(s, PIN));
    assert.ok(await cliquer(s, 'Charger des exemples (5 modules)'));
    await s.attendre(() => s.exec("return document.querySelector('.acces-rapide button') !== null"), {
      quoi: 'les accès rapides',
    });
    await s.exec("document.querySelector('.acces-rapide button').click()");
    await attendreTexte(s, '3 éléments (exemples)');
    await importerCsv(s, 20);
    await attendreTexte(s, '20 ligne(s) importée(s) depuis le fichier CSV.');

    await s.exec(`document.querySelector('input[aria-label="Tout sélectionner"]').click()`);
    assert.ok(await cliquer(s, 'Exporter PDF sélection'));
    await attendreTexte(s, '(Paysage (A4 horizontal))');
    const message = await s.exec("return document.querySelector('.banniere-module')?.textContent ?? ''");
    const dossier = join(s.home, 'Documents', 'TEKVOR Atelix Pro');
    const chemin = (await texte(s)).match(/Fichier enregistré dans : (.+?\.pdf)/)?.[1];
    assert.ok(chemin, message);
    assert.ok(chemin.startsWith(dossier), chemin);
    assert.ok(existsSync(chemin));
    assert.equal(readFileSync(chemin).subarray(0, 5).toString('latin1'), '%PDF-');
    const contenu = execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' });
    assert.match(contenu, /SÉLECTION/);
    assert.match(contenu, /TOTAL \(23\)/);
    // Built by the document worker from the shipped scripts: the window never had to load them.
    assert.equal(await s.exec('return typeof window.pdfMake'), 'undefined');

    assert.ok(await cliquer(s, 'Aperçu'));
    await attendreTexte(s, 'Page 1 / 3');
    assert.equal(
      await s.exec('return document.querySelector("[role=dialog]").getAttribute("aria-label")'),
      `Visualiseur PDF A4 : État — ${NOM_MODULE}`,
    );
    assert.ok(await cliquer(s, 'Suiv.'));
    await attendreTexte(s, 'Page 2 / 3');
    assert.ok(await cliquer(s, 'Suiv.'));
    await attendreTexte(s, 'Page 3 / 3');
    assert.ok(await s.exec('return document.querySelector(".feuille-signature") !== null'));
    await apresRendu(s);
    await s.screenshot('bureau-visionneuse.png');
    assert.ok(await cliquer(s, "Retour à l'écran précédent"));
    await s.attendre(() => s.exec('return document.querySelector("[role=dialog]") === null'), {
      quoi: 'la fermeture du visualiseur',
    });
  });
});
