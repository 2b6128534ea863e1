/* global document, indexedDB, window -- used inside page.evaluate, which runs in the page */
// The module lists as a shop owner meets them: at the default window and on the tablet layout
// every value that has a known length shows whole, nothing scrolls sideways, the row actions and
// the sort mark stay in view, and a click or tap on a row opens its record; on a phone the end of
// a long list scrolls into view above the bottom bar.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, premierDemarrage, serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';

const MODULE1 = {
  id: 'module1',
  nom: 'Tickets de dépannage PC, interventions réseau, ventes et règlements',
  nomCourt: 'Tickets & Interventions',
  objet: 'Ticket IT',
  table: 'interventions_it',
};
const MODULE4 = {
  id: 'module4',
  nom: 'Répertoire clients TPE, particuliers, parcs PC et grossistes IT',
  nomCourt: 'Clients & Parcs PC',
  objet: 'Client / Parc PC',
  table: 'clients_parcs',
};
const AUTRES_MODULES = [
  {
    id: 'module2',
    nom: 'Barème prestations IT, forfaits maintenance TPE et marges',
    nomCourt: 'Tarifs & Forfaits',
    objet: 'Forfait IT',
  },
  {
    id: 'module3',
    nom: 'Stocks pièces PC (SSD, RAM, chargeurs), matériel réseau et câbles',
    nomCourt: 'Matériel & Pièces',
    objet: 'Matériel IT',
  },
  {
    id: 'module5',
    nom: 'Caisse atelier IT, dépannages, achats matériel et bénéfice net',
    nomCourt: 'Caisse & Résultat',
    objet: 'Opération atelier',
  },
];
/** The two window sizes, with the least width a text column may get there. */
const FENETRES = {
  bureau: { taille: { width: 1200, height: 800 }, texteMin: 110 },
  tablette: { taille: { width: 820, height: 1180 }, texteMin: 80 },
};

const lignesBureau = (page) => page.locator('.liste-bureau tbody tr:not(.espaceur)');

async function chargerExemples(page) {
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await page.getByTestId('total-enregistrements').getByText('15').waitFor();
}

async function ouvrirParBarreLaterale(page, forme, module) {
  await page
    .getByRole('navigation', { name: 'Navigation principale' })
    .getByRole('button', { name: forme === 'bureau' ? module.nom : module.nomCourt, exact: true })
    .click();
  await page.getByRole('heading', { name: module.nom, level: 1 }).waitFor();
}

/**
 * What a user would see wrong in the desktop list: sideways scrolling, values of sized columns
 * cut off, row buttons outside the list or the window; and the width each text column gets.
 */
function defautsListe(page) {
  return page.evaluate(() => {
    const liste = document.querySelector('.liste-bureau');
    const boite = liste.getBoundingClientRect();
    const bordDroit = Math.min(boite.right, window.innerWidth) + 0.5;
    const coupees = [];
    for (const td of liste.querySelectorAll('tbody td.cellule-bureau:not(.gabarit-partage)')) {
      const contenu = td.querySelector('.texte-cellule, .badge-statut');
      if (!contenu) continue;
      if (contenu.scrollWidth > contenu.clientWidth + 1 || contenu.scrollHeight > contenu.clientHeight + 1)
        coupees.push(td.title);
    }
    const premiere = liste.querySelector('tbody tr:not(.espaceur)');
    return {
      pageDeborde: document.documentElement.scrollWidth > window.innerWidth,
      listeDeborde: liste.scrollWidth > liste.clientWidth,
      coupees,
      boutonsHors: [...liste.querySelectorAll('td.colonne-actions button')]
        .filter((b) => {
          const droite = b.getBoundingClientRect().right;
          return droite > bordDroit || droite > b.parentElement.getBoundingClientRect().right + 0.5;
        })
        .map((b) => b.textContent),
      largeursTexte: [...premiere.querySelectorAll('td.gabarit-partage')].map((td) =>
        Math.round(td.getBoundingClientRect().width),
      ),
    };
  });
}

/** Clicks every header in turn and returns the headers whose sort mark is missing or cut off. */
async function marquesManquantes(page) {
  const manquantes = [];
  const entetes = page.locator('.liste-bureau thead th[style]');
  for (let i = 0; i < (await entetes.count()); i += 1) {
    const entete = entetes.nth(i);
    const libelle = await entete.locator('.libelle-entete').textContent();
    const attendue = (await entete.getAttribute('aria-sort')) === 'ascending' ? ' [Z-A]' : ' [A-Z]';
    await entete.getByRole('button').click();
    await page.getByRole('button', { name: `${libelle}${attendue}`, exact: true }).waitFor();
    const marque = await entete.locator('.marque-tri').boundingBox();
    const cadre = await entete.boundingBox();
    const dedans =
      marque &&
      marque.width > 0 &&
      marque.x >= cadre.x - 0.5 &&
      marque.x + marque.width <= cadre.x + cadre.width + 0.5 &&
      marque.y + marque.height <= cadre.y + cadre.height + 0.5;
    if (!dedans) manquantes.push(libelle);
  }
  return manquantes;
}

// ---------------------------------------------------------------------------------------------
// Records written straight into the store, as a shop that has worked for months would have them.

const pad = (i) => String(i).padStart(4, '0');

function enveloppe(prefixe, i) {
  const horodatage = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
  return {
    id: `${prefixe}-${i}`,
    op_uuid: `op-${prefixe}-${i}`,
    version_enregistrement: 1,
    cree_le: horodatage,
    modifie_le: horodatage,
    est_exemple: false,
    est_formation: false,
  };
}

const ticket = (i) => ({
  ...enveloppe('ticket', i),
  numero_ticket: `INT-2026-${pad(i)}`,
  date_depot: '02/12/2026',
  date_restitution: '05/12/2026',
  nom_client: `Cabinet ${pad(i)}`,
  type_intervention: 'Dépannage PC portable / fixe',
  materiel_modele: 'HP ProBook 450 G8',
  quantite: 1,
  prix_unitaire: 25_000,
  montant_total: 25_000,
  montant_verse: 25_000,
  reste_a_payer: 0,
  mode_paiement: 'Espèces',
  statut: 'Diagnostic en cours',
});

const client = (i) => ({
  ...enveloppe('client', i),
  code_client: `CLI-${pad(i)}`,
  nom_complet: `Client ${pad(i)}`,
  type_client: 'TPE / Cabinet / Bureau',
  telephone: '+242 06 612 34 56',
  quartier_zone: 'Poto-Poto',
  statut: 'Client ponctuel',
});

function ecrireEnregistrements(page, table, enregistrements) {
  return page.evaluate(
    ({ table, enregistrements }) =>
      new Promise((ok, ko) => {
        const ouverture = indexedDB.open('tekvor_com_tekvor_atelix');
        ouverture.onerror = () => ko(ouverture.error);
        ouverture.onsuccess = () => {
          const t = ouverture.result.transaction(table, 'readwrite');
          for (const e of enregistrements) t.objectStore(table).put(e);
          t.oncomplete = () => {
            ouverture.result.close();
            ok();
          };
          t.onerror = () => ko(t.error);
        };
      }),
    { table, enregistrements },
  );
}

/** Presses End until the page stops scrolling (the keyboard scroll may be animated). */
async function allerALaFin(page) {
  let avant = -1;
  for (let essai = 0; essai < 40; essai += 1) {
    await page.keyboard.press('End');
    await page.waitForTimeout(150);
    const position = await page.evaluate(() => window.scrollY);
    if (position === avant) return;
    avant = position;
  }
  throw new Error('the page kept scrolling');
}

/** The values of a phone list row that do not show whole. */
const valeursCoupees = (ligne) =>
  ligne.evaluate((element) =>
    [...element.querySelectorAll('.texte-cellule, .badge-statut')]
      .filter((v) => v.scrollWidth > v.clientWidth + 1 || v.scrollHeight > v.clientHeight + 1)
      .map((v) => v.textContent),
  );

/** How far below the bottom bar's top edge an element's bottom edge sits (0 or less: above it). */
async function depassementSousLaBarre(page, element) {
  const barre = await page.getByRole('navigation', { name: 'Navigation mobile' }).boundingBox();
  const boite = await element.boundingBox();
  return boite.y + boite.height - barre.y;
}

describe('listes des modules', { timeout: 300_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const [forme, { taille, texteMin }] of Object.entries(FENETRES)) {
    it(`lists are readable at ${taille.width} × ${taille.height} and a row opens its record`, async () => {
      const tactile = forme === 'tablette';
      const contexte = await suite.navigateur.newContext({ viewport: taille, hasTouch: tactile });
      const { page, erreurs } = await pageSurveillee(contexte);
      await premierDemarrage(page, suite.serveur.url);
      await chargerExemples(page);

      for (const module of [MODULE1, MODULE4, ...AUTRES_MODULES]) {
        await ouvrirParBarreLaterale(page, forme, module);
        await lignesBureau(page).nth(2).waitFor();
        await capture(page, `listes-${forme}-${module.id}.png`);

        const defauts = await defautsListe(page);
        assert.deepEqual(
          { ...defauts, largeursTexte: undefined },
          { pageDeborde: false, listeDeborde: false, coupees: [], boutonsHors: [], largeursTexte: undefined },
          module.id,
        );
        for (const largeur of defauts.largeursTexte)
          assert.ok(largeur >= texteMin, `${module.id}: a text column gets ${largeur} px`);
        assert.deepEqual(await marquesManquantes(page), [], module.id);

        // A click (a tap on the tablet) on a value opens the record; the list comes back after.
        const valeur = lignesBureau(page).first().locator('td.gabarit-partage').first();
        const attendu = await lignesBureau(page)
          .first()
          .locator('td.cellule-bureau')
          .first()
          .getAttribute('title');
        if (tactile) await valeur.tap();
        else await valeur.click();
        await page.getByRole('heading', { name: `Fiche ${module.objet} — ${attendu}` }).waitFor();
        await page.getByRole('button', { name: 'Retour à la liste' }).click();
        await lignesBureau(page).first().waitFor();
      }

      // The same lists in the dark theme, for the eye.
      await page.getByRole('button', { name: 'Changer de thème' }).click();
      await capture(page, `listes-${forme}-sombre-${MODULE4.id}.png`);
      await ouvrirParBarreLaterale(page, forme, MODULE1);
      await lignesBureau(page).nth(2).waitFor();
      await capture(page, `listes-${forme}-sombre-${MODULE1.id}.png`);
      assert.deepEqual(erreurs, []);
      await contexte.close();
    });
  }

  it('on a phone the end of a long list scrolls into view above the bottom bar', async () => {
    const contexte = await suite.navigateur.newContext({
      viewport: { width: 390, height: 844 },
      hasTouch: true,
    });
    const { page, erreurs } = await pageSurveillee(contexte);
    await premierDemarrage(page, suite.serveur.url);
    await ecrireEnregistrements(
      page,
      MODULE1.table,
      Array.from({ length: 40 }, (_, i) => ticket(i + 1)),
    );
    await ecrireEnregistrements(
      page,
      MODULE4.table,
      Array.from({ length: 1500 }, (_, i) => client(i + 1)),
    );
    const barre = page.getByRole('navigation', { name: 'Navigation mobile' });

    // Module 1: the total row closes the list.
    await barre.getByRole('button', { name: MODULE1.nomCourt }).click();
    await page.getByRole('heading', { name: MODULE1.nom, level: 1 }).waitFor();
    const total = page.locator('.liste-telephone .total');
    await total.getByText('Total (40)').waitFor();
    await allerALaFin(page);
    await total.getByText('1 000 000 FCFA').waitFor();
    // Each row says whose ticket it is under its reference, date and total, whole on one line.
    const ticket1 = page.locator('.liste-telephone [role="row"]', {
      has: page.getByRole('checkbox', { name: `Sélectionner INT-2026-${pad(1)}` }),
    });
    const nomClient = ticket1.locator('.sous-titre-telephone');
    assert.equal(await nomClient.textContent(), `Cabinet ${pad(1)}`);
    assert.ok(await nomClient.evaluate((e) => e.scrollWidth <= e.clientWidth), 'the client name shows whole');
    assert.deepEqual(await valeursCoupees(ticket1), []);
    assert.ok((await depassementSousLaBarre(page, total)) <= 0, 'the total row is under the bottom bar');
    assert.deepEqual(await valeursCoupees(total), []);
    await capture(page, 'listes-telephone-module1-fin.png');

    // Module 4, 1,500 clients and no money column: the last client closes the list.
    await barre.getByRole('button', { name: 'Plus' }).click();
    await page
      .getByRole('navigation', { name: 'Menu Plus' })
      .getByRole('button', { name: MODULE4.nom, exact: true })
      .click();
    await page.getByRole('heading', { name: MODULE4.nom, level: 1 }).waitFor();
    await page.getByText('1500 éléments', { exact: true }).waitFor();
    await allerALaFin(page);
    const derniere = page.locator('.liste-telephone [role="row"]', {
      has: page.getByRole('checkbox', { name: 'Sélectionner CLI-1500' }),
    });
    await derniere.waitFor();
    assert.ok((await depassementSousLaBarre(page, derniere)) <= 0, 'the last client is under the bottom bar');
    assert.deepEqual(await valeursCoupees(derniere), []);
    await capture(page, 'listes-telephone-module4-fin.png');

    assert.deepEqual(erreurs, []);
    await contexte.close();
  });
});
