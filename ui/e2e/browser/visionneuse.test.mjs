/* global document, window -- used inside page.evaluate, which runs in the page */
// The A4 viewer as a user meets it in a plain browser with the real store: module 1's list of 23
// records opened in "Aperçu" pages through its sheets, gains columns in Paysage, and saves a PDF
// whose text poppler reads back. The viewer is captured at three sizes in both themes.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { capture, premierDemarrage, serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';
import { contrastesInsuffisants } from './contraste.mjs';

const DISPOSITIONS = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';

function fichierCsv(nombre) {
  const lignes = ['Client / TPE;Postes / Qté;Prix unitaire'];
  for (let i = 0; i < nombre; i += 1) lignes.push(`Client ${i + 1};${(i % 4) + 1};${5000 + i}`);
  return { name: 'tickets.csv', mimeType: 'text/csv', buffer: Buffer.from(lignes.join('\r\n'), 'utf8') };
}

async function ouvrirModuleAvecLignes(page, url) {
  await premierDemarrage(page, url);
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await page.getByTestId('total-enregistrements').getByText('15').waitFor();
  await page.locator('.acces-rapide button').first().click();
  await page.getByText('EXEMPLE').first().waitFor();
  await page.getByTestId('fichier-csv').setInputFiles(fichierCsv(20));
  await page.getByText('20 ligne(s) importée(s) depuis le fichier CSV.').waitFor({ timeout: 60_000 });
}

const outils = async (page) => {
  const bouton = page.getByRole('button', { name: /^Outils/ });
  if ((await bouton.count()) > 0 && (await bouton.getAttribute('aria-expanded')) === 'false')
    await bouton.click();
};

describe('visionneuse A4', { timeout: 300_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  it('pages through the list, gains columns in Paysage and saves a PDF poppler can read', async () => {
    const contexte = await suite.navigateur.newContext({
      viewport: DISPOSITIONS.bureau,
      acceptDownloads: true,
    });
    const { page, erreurs } = await pageSurveillee(contexte);
    await ouvrirModuleAvecLignes(page, suite.serveur.url);

    await page
      .getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' })
      .getByRole('radio', { name: 'Portrait' })
      .click();
    await page.getByRole('button', { name: 'Aperçu', exact: true }).click();
    const dialogue = page.getByRole('dialog', { name: `Visualiseur PDF A4 : État — ${NOM_MODULE}` });
    await dialogue.waitFor();
    await dialogue.getByText('Page 1 / 2', { exact: true }).waitFor();
    assert.equal(await dialogue.getByRole('button', { name: 'Préc.' }).isDisabled(), true);
    const colonnesPortrait = await dialogue.locator('.feuille-tableau thead th').count();
    assert.equal(colonnesPortrait, 6);
    assert.equal(await dialogue.locator('.feuille-tableau tbody tr').count(), 16);
    assert.equal(await dialogue.locator('.feuille-signature').count(), 0);
    await dialogue.getByRole('button', { name: 'Suiv.' }).click();
    await dialogue.getByText('Page 2 / 2', { exact: true }).waitFor();
    assert.equal(await dialogue.locator('.feuille-tableau tbody tr').count(), 7);
    assert.match(await dialogue.locator('.feuille-tableau tfoot').innerText(), /TOTAL \(23\)/);
    await dialogue.locator('.feuille-signature').waitFor();
    assert.match(await dialogue.locator('.feuille-pied').innerText(), /A4 Portrait · Page 2 \/ 2/);
    assert.equal(await dialogue.getByRole('button', { name: 'Suiv.' }).isDisabled(), true);

    await dialogue.getByRole('radio', { name: 'Paysage' }).click();
    await dialogue.getByText('Page 1 / 3', { exact: true }).waitFor();
    assert.equal(await dialogue.locator('.feuille-tableau thead th').count(), 9);
    // Fitted to the width: the sheet never spills sideways out of the stage.
    const cadre = await dialogue.locator('.visionneuse-cadre').boundingBox();
    const scene = await dialogue.getByTestId('scene-a4').boundingBox();
    assert.ok(cadre.width <= scene.width, `${cadre.width} > ${scene.width}`);
    await dialogue.getByRole('button', { name: 'Zoom avant' }).click();
    const zoom = await dialogue.locator('.visionneuse-indicateur').innerText();
    assert.match(zoom, /^\d+ %$/);

    const [telechargement] = await Promise.all([
      page.waitForEvent('download'),
      dialogue.getByRole('button', { name: 'Enregistrer PDF' }).click(),
    ]);
    assert.match(telechargement.suggestedFilename(), /^module1-landscape-\d+\.pdf$/);
    const dossier = mkdtempSync(join(tmpdir(), 'visionneuse-'));
    try {
      const fichier = join(dossier, 'etat.pdf');
      await telechargement.saveAs(fichier);
      const texte = execFileSync('pdftotext', ['-layout', fichier, '-'], { encoding: 'utf8' });
      assert.match(texte, /ÉTAT — TICKETS DE DÉPANNAGE/);
      assert.match(texte, /TOTAL \(23\)/);
      assert.match(texte, /A4 Paysage · Page 1 sur \d/);
    } finally {
      rmSync(dossier, { recursive: true, force: true });
    }
    await dialogue.getByText(/\(Paysage \(A4 horizontal\)\)$/).waitFor();

    await page.keyboard.press('Escape');
    await dialogue.waitFor({ state: 'detached' });
    await page.getByRole('heading', { name: NOM_MODULE, level: 1 }).waitFor();
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });

  it('keeps a table of long words, addresses and URLs inside the sheet', async () => {
    const contexte = await suite.navigateur.newContext({ viewport: DISPOSITIONS.bureau });
    const { page, erreurs } = await pageSurveillee(contexte);
    await premierDemarrage(page, suite.serveur.url);
    // A business name longer than its header column, with a word longer still.
    await page.getByRole('button', { name: 'Paramètres' }).click();
    await page
      .getByLabel('Entreprise *')
      .fill('Établissements Informatiques Réunis du Plateau MaintenanceRéseauxSécuritéTéléphonieBureautique');
    await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
    await page.getByText('Identité et préférences documentaires enregistrées.').waitFor();
    await page.getByRole('button', { name: 'Accueil' }).click();
    await page.locator('.acces-rapide button').first().click();
    const mot = `Serie${'K7QZ'.repeat(24)}`;
    const lignes = [
      'Client / TPE;Équipement / Modèle;Postes / Qté;Prix unitaire',
      `${mot};${mot};1;5000`,
      'service.technique@atelier-informatique-exemple.cg;contact.support-materiel@constructeur-exemple.com;2;6000',
      'https://support.constructeur-exemple.com/telechargements/pilotes/imprimante-laser?version=2026;https://www.exemple-fournisseur.cg/catalogue/ordinateurs-portables/reference-12345;3;7000',
    ];
    await page.getByTestId('fichier-csv').setInputFiles({
      name: 'longs.csv',
      mimeType: 'text/csv',
      buffer: Buffer.from(lignes.join('\r\n'), 'utf8'),
    });
    await page.getByText('3 ligne(s) importée(s) depuis le fichier CSV.').waitFor({ timeout: 60_000 });
    await outils(page);
    for (const orientation of ['Paysage', 'Portrait']) {
      await page
        .getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' })
        .first()
        .getByRole('radio', { name: orientation })
        .click();
      await page.getByRole('button', { name: 'Aperçu', exact: true }).click();
      const dialogue = page.getByRole('dialog', { name: /^Visualiseur PDF A4 : / });
      await dialogue.locator('.feuille-tableau').waitFor();
      const mesures = await dialogue.evaluate((d) => {
        const feuille = d.querySelector('.feuille-a4');
        const tableau = d.querySelector('.feuille-tableau');
        const identite = d.querySelector('.feuille-identite').getBoundingClientRect();
        const logo = d.querySelector('.feuille-logo').getBoundingClientRect();
        return {
          nomSousLeLogo: identite.right > logo.left + 1,
          feuille: feuille.offsetWidth,
          feuilleDefilement: feuille.scrollWidth,
          tableau: tableau.offsetWidth,
          contenu: feuille.clientWidth - 64,
          texte: tableau.innerText.replace(/\s+/g, ''),
        };
      });
      assert.equal(mesures.feuille, orientation === 'Paysage' ? 1123 : 794);
      assert.equal(mesures.nomSousLeLogo, false, JSON.stringify(mesures));
      assert.ok(mesures.feuilleDefilement <= mesures.feuille, JSON.stringify(mesures));
      assert.ok(mesures.tableau <= mesures.contenu + 1, JSON.stringify(mesures));
      for (const valeur of lignes
        .slice(1)
        .flatMap((l) => l.split(';').slice(0, orientation === 'Paysage' ? 2 : 1)))
        assert.ok(mesures.texte.includes(valeur), valeur);
      await capture(page, `visionneuse-longs-${orientation.toLowerCase()}.png`);
      await page.keyboard.press('Escape');
      await dialogue.waitFor({ state: 'detached' });
    }
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });

  it('on a phone leaves the sheet most of the height; full screen folds the bars; Escape closes', async () => {
    const contexte = await suite.navigateur.newContext({
      viewport: DISPOSITIONS.telephone,
      hasTouch: true,
      acceptDownloads: true,
    });
    const { page, erreurs } = await pageSurveillee(contexte);
    await ouvrirModuleAvecLignes(page, suite.serveur.url);
    await outils(page);
    await page.getByRole('button', { name: 'Aperçu', exact: true }).click();
    const dialogue = page.getByRole('dialog', { name: /^Visualiseur PDF A4 : / });
    await dialogue.getByText('Page 1 / 3', { exact: true }).waitFor();
    const barres = () =>
      dialogue.evaluate((d) =>
        [...d.querySelectorAll('.visionneuse-barre')].reduce((t, b) => t + b.offsetHeight, 0),
      );
    const hauteur = DISPOSITIONS.telephone.height;
    assert.ok(
      (await barres()) <= hauteur * 0.2,
      `bars ${await barres()} px of ${hauteur}: ${await dialogue.evaluate((d) => [...d.querySelectorAll('.visionneuse-barre, .visionneuse-barre .bouton')].map((b) => `${b.textContent.slice(0, 12)} ${b.offsetWidth}x${b.offsetHeight}`).join(', '))}`,
    );
    // Fitted to the width: the sheet is as wide as the stage allows.
    const cadre = await dialogue.locator('.visionneuse-cadre').boundingBox();
    assert.ok(cadre.width >= DISPOSITIONS.telephone.width - 40, `${cadre.width}`);

    // A saved file's long message stays within the bottom bar.
    await dialogue.getByRole('button', { name: 'Enregistrer PDF' }).click();
    await dialogue
      .getByRole('status')
      .getByText(/téléchargé/)
      .waitFor();
    assert.ok((await barres()) <= hauteur * 0.22, `bars with the message ${await barres()} px`);
    await capture(page, 'visionneuse-telephone-message.png');

    // The zoom bar unfolds on request.
    await dialogue.getByRole('button', { name: 'Affichage' }).click();
    await dialogue.getByRole('button', { name: 'Zoom avant' }).waitFor();
    const scene = dialogue.getByTestId('scene-a4');
    const avant = (await scene.boundingBox()).height;
    await dialogue.getByRole('button', { name: 'Plein écran' }).click();
    await dialogue.getByRole('button', { name: 'Réduire' }).waitFor();
    assert.equal(await dialogue.getByRole('button', { name: 'Imprimer' }).isVisible(), false);
    assert.ok((await scene.boundingBox()).height > avant + 60);
    await capture(page, 'visionneuse-telephone-plein-ecran.png');
    await dialogue.getByRole('button', { name: 'Réduire' }).click();
    await dialogue.getByRole('button', { name: 'Imprimer' }).waitFor();

    await dialogue.getByRole('button', { name: 'Plein écran' }).click();
    await page.keyboard.press('Escape');
    await dialogue.waitFor({ state: 'detached' });
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });

  for (const [forme, taille] of Object.entries(DISPOSITIONS)) {
    it(`draws a legible viewer at ${forme} size in both themes`, async () => {
      const contexte = await suite.navigateur.newContext({
        viewport: taille,
        hasTouch: forme === 'telephone',
      });
      const page = await contexte.newPage();
      await ouvrirModuleAvecLignes(page, suite.serveur.url);
      await outils(page);
      await page.getByRole('button', { name: 'Aperçu', exact: true }).click();
      const dialogue = page.getByRole('dialog', { name: /^Visualiseur PDF A4 : / });
      await dialogue.getByText('Page 1 / 3', { exact: true }).waitFor();
      const defauts = [];
      for (const theme of ['clair', 'sombre']) {
        await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
        await capture(page, `visionneuse-${forme}-${theme}.png`);
        for (const d of await contrastesInsuffisants(page))
          defauts.push(`${theme}: « ${d.texte} » ${d.couleur} sur ${d.fond} : ${d.rapport} < ${d.seuil}`);
      }
      assert.deepEqual(defauts, []);
      // Nothing of the viewer's bars leaves the window sideways.
      const debord = await page.evaluate(() =>
        [...document.querySelectorAll('.visionneuse-barre button')]
          .filter((b) => b.getBoundingClientRect().right > window.innerWidth + 1)
          .map((b) => b.textContent),
      );
      assert.deepEqual(debord, []);
      await contexte.close();
    });
  }
});
