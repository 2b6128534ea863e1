/* global window, document, getComputedStyle -- used inside page.evaluate, which runs in the page */
// The training screen in the browser: an evaluation taken to success, the certificate dialog and
// its PDF download, a practice session started from a card, and the screen's legibility in both
// themes at the window, tablet and phone sizes.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import {
  ARTEFACTS,
  capture,
  premierDemarrage,
  serveurEtNavigateurDeSuite,
  pageSurveillee,
} from './outils.mjs';
import { contexteDansTheme, contrastesInsuffisants } from './contraste.mjs';

const DISPOSITIONS = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};
/** Index of the right option of q1 … q5. */
const BONNES = [0, 1, 1, 0, 1];
const MODULE1 = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const MODULE2 = 'Barème prestations IT, forfaits maintenance TPE et marges';

async function ouvrirFormation(page, forme) {
  if (forme === 'bureau')
    await page
      .getByRole('navigation', { name: 'Navigation principale' })
      .getByRole('button', { name: 'Formation', exact: true })
      .click();
  else {
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page
      .getByRole('navigation', { name: 'Menu principal' })
      .getByRole('button', { name: 'Formation', exact: true })
      .click();
  }
  await page.getByRole('heading', { name: 'Formation officielle — TEKVOR Atelix Pro' }).waitFor();
}

const carte = (page, nom) => page.getByRole('article', { name: nom });

/** Opens the module's evaluation and picks an answer for each question: right when `justes[i]`. */
async function repondre(page, nomModule, justes) {
  await carte(page, nomModule).getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
  const evaluation = page.getByRole('form', { name: `Évaluation vérifiée — ${nomModule} (notée sur 20)` });
  await evaluation.waitFor();
  for (let i = 0; i < justes.length; i++) {
    const choix = justes[i] ? BONNES[i] : (BONNES[i] + 1) % 3;
    await evaluation
      .getByRole('group', { name: new RegExp(`^Question ${i + 1}/5 — `) })
      .getByRole('radio')
      .nth(choix)
      .check();
  }
  return evaluation;
}

describe('écran de formation', { timeout: 600_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  it('takes an evaluation to success, opens the certificate and downloads its PDF', async () => {
    const contexte = await suite.navigateur.newContext({
      viewport: DISPOSITIONS.bureau,
      acceptDownloads: true,
    });
    const { page, erreurs } = await pageSurveillee(contexte);
    await premierDemarrage(page, suite.serveur.url);
    await ouvrirFormation(page, 'bureau');
    await page
      .getByText(/· Progression : 0 module\(s\) réussi\(s\) sur 5 \(seuil de réussite : 14\/20\)\.$/)
      .waitFor();
    assert.equal(await carte(page, MODULE1).locator('.formation-badge').textContent(), 'À commencer');
    await carte(page, MODULE1).getByText('Note : À évaluer').waitFor();

    // Four answers only: nothing is marked and the answers stay.
    const evaluation = await repondre(page, MODULE1, [true, true, true, true]);
    await evaluation.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
    // Said by the button, in view, and the keyboard is on the question left unanswered.
    const alerte = evaluation
      .getByRole('alert')
      .getByText("Répondez à l'ensemble des 5 questions avant de valider votre évaluation.");
    await alerte.waitFor();
    const boite = await alerte.boundingBox();
    const vue = page.viewportSize();
    assert.ok(boite.y >= 0 && boite.y + boite.height <= vue.height, JSON.stringify(boite));
    const focalise = await page.evaluate(
      () => document.activeElement?.closest('fieldset')?.querySelector('legend')?.textContent,
    );
    assert.match(focalise, /^Question 5\/5 — /);
    assert.equal(await evaluation.getByRole('radio', { checked: true }).count(), 4);
    await evaluation
      .getByRole('group', { name: /^Question 5\/5 — / })
      .getByRole('radio')
      .nth(1)
      .check();
    await evaluation.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
    await page
      .getByText(
        `Évaluation réussie pour « ${MODULE1} » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !`,
      )
      .waitFor();
    await evaluation.waitFor({ state: 'detached' });
    assert.equal(await carte(page, MODULE1).locator('.formation-badge').textContent(), 'Réussi');
    await carte(page, MODULE1).getByText('Note : 20/20').waitFor();
    await page.getByText(/Progression : 1 module\(s\) réussi\(s\) sur 5/).waitFor();

    // A failed attempt on another module: "À reprendre", and no certificate.
    const deuxieme = await repondre(page, MODULE2, [true, true, false, false, false]);
    await deuxieme.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
    await page
      .getByText('Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.')
      .waitFor();
    assert.equal(await carte(page, MODULE2).locator('.formation-badge').textContent(), 'À reprendre');
    assert.equal(await carte(page, MODULE2).getByRole('button', { name: 'Certificat officiel' }).count(), 0);
    assert.equal(await page.getByText('Diplôme officiel TEKVOR de fin de formation acquis').count(), 0);
    await page.getByRole('button', { name: 'Fermer', exact: true }).click();
    await page.getByRole('status').filter({ hasText: 'Note obtenue' }).waitFor({ state: 'detached' });

    await carte(page, MODULE1).getByRole('button', { name: 'Certificat officiel' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Certificat de réussite TEKVOR' });
    await dialogue.waitFor();
    const reference = (await dialogue.getByText(/^Réf\. : /).textContent()).replace('Réf. : ', '');
    assert.match(reference, /^CERT-ATLX-MODULE1-\d{4}$/);
    await dialogue.getByText('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE').waitFor();
    await dialogue.getByText(/avec la note vérifiée de 20\/20\.$/).waitFor();
    // The preview writes as the PDF does (no capitals forced) and its band stays inside the sheet.
    const apercu = await dialogue.evaluate((d) => {
      const feuille = d.querySelector('.apercu-titre').getBoundingClientRect();
      const bande = d.querySelector('.apercu-bande').getBoundingClientRect();
      return {
        casse: getComputedStyle(d.querySelector('.apercu-apprenant')).textTransform,
        dedans: bande.left >= feuille.left && bande.right <= feuille.right,
      };
    });
    assert.deepEqual(apercu, { casse: 'none', dedans: true });
    // The name printed can be corrected before the file is made.
    await dialogue.getByRole('textbox', { name: 'Nom porté sur le titre' }).fill('Awa Mbemba Ngoma');
    await dialogue.locator('.apercu-apprenant').getByText('Awa Mbemba Ngoma', { exact: true }).waitFor();
    const [telechargement] = await Promise.all([
      page.waitForEvent('download'),
      dialogue.getByRole('button', { name: 'Télécharger en PDF officiel' }).click(),
    ]);
    assert.equal(telechargement.suggestedFilename(), `Certificat-TEKVOR-${reference}.pdf`);
    const chemin = join(ARTEFACTS, `navigateur-${telechargement.suggestedFilename()}`);
    await telechargement.saveAs(chemin);
    const texte = execFileSync('pdftotext', [chemin, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
    assert.match(texte, /CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE/);
    assert.match(texte, /Décerné à Awa Mbemba Ngoma/);
    assert.match(texte, new RegExp(`Réf\\. ${reference} · Page 1 / 1`));
    await dialogue.waitFor({ state: 'detached' });
    await page.getByText(`Fichier « Certificat-TEKVOR-${reference}.pdf » téléchargé.`).waitFor();

    // The same reference at the next opening: it was fixed at the first evaluation.
    await carte(page, MODULE1).getByRole('button', { name: 'Certificat officiel' }).click();
    await dialogue.getByText(`Réf. : ${reference}`).waitFor();
    await page.keyboard.press('Escape');
    await dialogue.waitFor({ state: 'detached' });

    // Practice: training mode comes on and the module opens.
    await carte(page, MODULE1).getByRole('button', { name: "S'entraîner en mode formation" }).click();
    await page.getByText('Mode formation — Données fictives isolées').waitFor();
    await page.getByRole('heading', { name: MODULE1 }).first().waitFor();
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });

  for (const [forme, taille] of Object.entries(DISPOSITIONS)) {
    for (const theme of ['clair', 'sombre']) {
      it(`is legible in the ${theme} theme at ${forme} size, with the evaluation and the dialog open`, async () => {
        const contexte = await contexteDansTheme(suite.navigateur, forme, taille, theme);
        const page = await contexte.newPage();
        const defauts = new Set();
        async function verifier(etat) {
          for (const d of await contrastesInsuffisants(page))
            defauts.add(`${etat}: « ${d.texte} » (${d.element}) ${d.couleur} sur ${d.fond} : ${d.rapport}`);
          await capture(page, `formation-${forme}-${theme}-${etat}.png`);
        }
        await premierDemarrage(page, suite.serveur.url);
        await ouvrirFormation(page, forme);
        await verifier('ecran');
        const premiere = await repondre(page, MODULE1, [true, true, true, true, false]);
        await verifier('evaluation');
        await premiere.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
        await page.getByText(/^Évaluation réussie pour/).waitFor();
        const seconde = await repondre(page, MODULE2, [true, false, false, true, false]);
        await seconde.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
        await page.getByText(/^Note obtenue : 8\/20/).waitFor();
        await page.evaluate(() => window.scrollTo(0, 0));
        await verifier('resultats');
        await carte(page, MODULE1).getByRole('button', { name: 'Certificat officiel' }).click();
        await page.getByRole('dialog', { name: 'Certificat de réussite TEKVOR' }).waitFor();
        await verifier('certificat');
        assert.deepEqual([...defauts], []);
        await contexte.close();
      });
    }
  }
});
