/* global document, window, getComputedStyle */
// The ticket form and the help screen at the window's default size, on a tablet and on a phone, in
// both themes: every date shows its year, every label shows whole (with its " *"), the help tabs
// all stay reachable, and a refused save brings the first field in error into view with the focus.
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, serveurEtNavigateurDeSuite } from './outils.mjs';

const PIN = '482615';
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const NOM_COURT = 'Tickets & Interventions';
const FORMES = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};

async function premierDemarrage(page, url) {
  await page.goto(url);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 30_000 });
}

async function ouvrirModule1(page) {
  await page
    .getByRole('button', { name: new RegExp(`^(${NOM_MODULE}|${NOM_COURT})$`) })
    .first()
    .click();
  await page.getByRole('heading', { name: NOM_MODULE, level: 1 }).waitFor();
}

/** Texts the form cuts: labels and dates whose content is wider than their box. */
const textesCoupes = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('.formulaire label, .formulaire .champ-date input[type="text"]')]
      .filter((el) => el.scrollWidth > el.clientWidth + 1)
      .map((el) => el.textContent || el.value),
  );

/** Hints, and the values of one-line inputs, that do not show whole. */
const indicesCoupes = (page) =>
  page.evaluate(() => [
    ...[...document.querySelectorAll('.formulaire .indice')]
      .filter((el) => getComputedStyle(el).visibility !== 'hidden')
      .filter((el) => el.scrollHeight > el.clientHeight + 1 || el.scrollWidth > el.clientWidth + 1)
      .map((el) => el.textContent),
    ...[...document.querySelectorAll('.formulaire input[type="text"], .formulaire .saisie:not(select)')]
      .filter((el) => el.value && el.scrollWidth > el.clientWidth + 1)
      .map((el) => el.value),
  ]);

/** The rows whose inputs do not share one top edge. */
const rangeesDecalees = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('.rangee-formulaire')]
      .map((rangee) =>
        [...rangee.querySelectorAll('.case-formulaire')].map((c) =>
          Math.round(
            c.querySelector('input:not([type="date"]), select, textarea').getBoundingClientRect().top,
          ),
        ),
      )
      .filter((hauts) => new Set(hauts).size > 1),
  );

describe('formulaire et aide à trois tailles', { timeout: 300_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();
  const pages = {};

  before(async () => {
    for (const [forme, viewport] of Object.entries(FORMES)) {
      const contexte = await suite.navigateur.newContext({ viewport, hasTouch: forme === 'telephone' });
      pages[forme] = await contexte.newPage();
      await premierDemarrage(pages[forme], suite.serveur.url);
    }
  });

  for (const forme of Object.keys(FORMES)) {
    it(`shows whole dates and labels in the ticket form at ${forme} size`, async () => {
      const page = pages[forme];
      await ouvrirModule1(page);
      await page.getByRole('button', { name: 'Ajouter Ticket IT' }).click();
      await page.getByRole('heading', { name: 'Enregistrer — Ticket IT' }).waitFor();
      for (const theme of ['clair', 'sombre']) {
        await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
        await capture(page, `formulaire-${forme}-${theme}.png`);
        assert.deepEqual(await textesCoupes(page), [], `${forme} ${theme}`);
      }
      // Hints show whole, and the inputs of a row stay level whatever their hints.
      assert.deepEqual(await indicesCoupes(page), [], forme);
      assert.deepEqual(await rangeesDecalees(page), [], forme);
      await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'clair'));
    });

    it(`keeps every help tab reachable at ${forme} size`, async () => {
      const page = pages[forme];
      await page.goto(suite.serveur.url);
      await page.getByRole('button', { name: 'Guide interactif' }).click();
      await page.getByRole('heading', { name: /^Aide interactive hors ligne/ }).waitFor();
      const onglets = page.getByRole('tab');
      assert.equal(await onglets.count(), 6);
      for (const theme of ['clair', 'sombre']) {
        await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
        await capture(page, `aide-${forme}-${theme}.png`);
      }
      const largeur = FORMES[forme].width;
      for (let i = 0; i < 6; i += 1) {
        const boite = await onglets.nth(i).boundingBox();
        assert.ok(boite.x >= 0 && boite.x + boite.width <= largeur, `onglet ${i} à ${forme}`);
      }
      await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'clair'));
    });
  }

  it('brings the first field in error into view and focuses it when a save is refused', async () => {
    const page = pages.telephone;
    await page.goto(suite.serveur.url);
    await ouvrirModule1(page);
    await page.getByRole('button', { name: 'Ajouter Ticket IT' }).click();
    const client = page.getByLabel(/^Client \/ TPE/);
    await client.fill('');
    await page.getByLabel(/^Équipement \/ Modèle/).fill('');
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).last().click();
    await page.getByText('Le champ « Client / TPE » est obligatoire.').waitFor();
    assert.equal(await client.evaluate((el) => el === document.activeElement), true);
    // Every field in error is framed in red, the focused one too; the others keep their frame.
    const cadre = (libelle) => page.getByLabel(libelle).evaluate((el) => getComputedStyle(el).borderTopColor);
    const rouge = await page.evaluate(() => {
      const essai = document.createElement('span');
      essai.style.color = 'var(--danger-trait)';
      document.body.append(essai);
      const couleur = getComputedStyle(essai).color;
      essai.remove();
      return couleur;
    });
    for (const libelle of [/^Client \/ TPE/, /^Équipement \/ Modèle/])
      assert.equal(await cadre(libelle), rouge);
    assert.notEqual(await cadre(/^N° ticket/), rouge);
    const boite = await client.boundingBox();
    assert.ok(boite.y >= 0 && boite.y + boite.height <= FORMES.telephone.height, `y = ${boite.y}`);
    await capture(page, 'formulaire-telephone-refus.png');
  });
});
