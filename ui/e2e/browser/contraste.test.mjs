/* global document -- used inside page.evaluate, which runs in the page */
// Every screen is legible in both themes and the three layouts: from the set-up assistant to the
// unlock screen, with the example records loaded, each text and icon is checked against the
// background it is drawn on, including error lines, dialogs, menus and the training banner.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';
import { contexteDansTheme, contrastesInsuffisants } from './contraste.mjs';

const PIN = '482615';
const OBJET_MODULE1 = 'Ticket IT';

// The window's default size, a tablet held upright, a phone.
const DISPOSITIONS = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};

describe('contraste des écrans', { timeout: 600_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const [forme, taille] of Object.entries(DISPOSITIONS)) {
    for (const theme of ['clair', 'sombre']) {
      it(`every screen is legible in the ${theme} theme at ${forme} size`, async () => {
        const contexte = await contexteDansTheme(suite.navigateur, forme, taille, theme);
        const { page, erreurs } = await pageSurveillee(contexte);
        // One line per offender, the same text in the same colours counted once per screen.
        const defauts = new Set();
        async function verifier(ecran) {
          for (const d of await contrastesInsuffisants(page))
            defauts.add(
              `${ecran}: « ${d.texte} » (${d.element}) ${d.couleur} sur ${d.fond} : ${d.rapport} < ${d.seuil}`,
            );
          await capture(page, `contraste-${forme}-${theme}-${ecran}.png`);
        }

        await page.goto(suite.serveur.url);
        await page.getByText("Initialisation de l'appareil maître").waitFor();
        assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
        await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
        await page.getByRole('alert').waitFor();
        await verifier('assistant-erreur');
        await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
        await page.getByRole('button', { name: 'Configurer ma structure' }).click();
        await page.getByLabel('Nom de votre structure').fill('Atelier Mpila');
        await verifier('assistant-structure');
        await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
        await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 30_000 });
        await verifier('accueil-vide');
        await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
        await page.getByTestId('total-enregistrements').getByText('15').waitFor();
        await page.locator('.tableau-de-bord[data-pret="true"]').waitFor();
        await verifier('accueil');
        await page.getByLabel('Scanner ou saisir un code').fill('INCONNU-404');
        await page.getByLabel('Scanner ou saisir un code').press('Enter');
        await page.locator('.tableau-de-bord .ligne-erreur').waitFor();
        await verifier('accueil-code-inconnu');
        await page.locator('[data-chiffre="creances"]').click();
        await page.getByTestId('puce-filtre').waitFor();
        await verifier('module1-liste-filtree');
        await ouvrir(page, forme, ACCUEIL);

        if (forme !== 'bureau') {
          await page.getByRole('button', { name: 'Menu principal' }).click();
          await verifier('menu');
          await page.getByRole('button', { name: 'Menu principal' }).click();
        }
        if (forme === 'telephone') {
          await page.getByRole('button', { name: 'Plus', exact: true }).click();
          await page.getByRole('navigation', { name: 'Menu Plus' }).waitFor();
          await verifier('menu-plus');
          await page.getByRole('button', { name: 'Plus', exact: true }).click();
        }

        for (const ecran of ECRANS) {
          await ouvrir(page, forme, ecran);
          if (ecran.preparer) await ecran.preparer(page);
          await verifier(ecran.nom);
          if (ecran.ensuite) await ecran.ensuite(page, verifier);
        }

        // Every module's list with its example records.
        for (let i = 0; i < 5; i++) {
          await ouvrir(page, forme, ACCUEIL);
          await page.locator('.acces-rapide button').nth(i).click();
          await page.locator('.acces-rapide').waitFor({ state: 'detached' });
          await page.getByText('EXEMPLE').first().waitFor();
          await verifier(`module${i + 1}-liste`);
        }

        // The cash book's close (its list is the one on show), counted short so the écart shows.
        await page.getByRole('button', { name: 'Clôture de caisse' }).click();
        const cloture = page.getByRole('dialog', { name: 'Clôture de caisse' });
        await cloture.getByLabel(/^Journée à clôturer/).fill('28/11/2026');
        await cloture.getByRole('textbox', { name: 'Compté Espèces' }).fill('150000');
        await cloture.getByRole('button', { name: 'Enregistrer la clôture' }).click();
        await cloture.getByText('Clôture du 28/11/2026 enregistrée.').waitFor();
        await verifier('module5-cloture');
        await cloture.getByRole('button', { name: 'Fermer', exact: true }).click();
        await cloture.waitFor({ state: 'detached' });

        // Module 1 in depth: record view, deletion dialog, phone action sheet, form, calendar, errors,
        // training mode, and the dialog that protects a half-typed form.
        await ouvrir(page, forme, ACCUEIL);
        await page.locator('.acces-rapide button').first().click();
        await page.getByText('EXEMPLE').first().waitFor();
        if (forme === 'telephone') {
          await page
            .getByRole('button', { name: /^Actions pour / })
            .first()
            .click();
          await page.getByRole('button', { name: 'Fermer', exact: true }).waitFor();
          await verifier('module1-actions');
          await page.getByRole('button', { name: 'Fermer', exact: true }).click();
          await page.locator('.liste-telephone .cellule-telephone').first().click();
        } else {
          await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
        }
        await page.getByRole('heading', { name: /^Fiche Ticket IT — / }).waitFor();
        await verifier('module1-fiche');
        await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
        const dialogue = page.getByRole('dialog', { name: 'Confirmer la suppression' });
        await dialogue.waitFor();
        await verifier('module1-suppression');
        await dialogue.getByRole('button', { name: 'Annuler' }).click();

        // A ticket's linked sections: a part refused then fitted, "Encaisser" refused then done.
        await page
          .getByRole('button', { name: /^Retour/ })
          .first()
          .click();
        await page.getByText('ATLX-INT-001').first().click();
        await page.getByRole('heading', { name: 'Fiche Ticket IT — ATLX-INT-001' }).waitFor();
        await page.getByRole('button', { name: 'Poser une pièce' }).click();
        const pose = page.getByRole('dialog', { name: 'Poser une pièce' });
        await pose.locator('.choix-article').first().click();
        await pose.getByLabel('Quantité').fill('999');
        await pose.getByRole('button', { name: 'Poser la pièce' }).click();
        await pose.getByRole('alert').waitFor();
        await verifier('module1-piece-refusee');
        // Opened again, the dialog starts from one unit.
        await pose.getByRole('button', { name: 'Annuler' }).click();
        await page.getByRole('button', { name: 'Poser une pièce' }).click();
        await pose.locator('.choix-article').first().click();
        await pose.getByRole('button', { name: 'Poser la pièce' }).click();
        await pose.waitFor({ state: 'detached' });
        const paiements = page.getByRole('region', { name: 'Paiements' });
        await paiements.getByRole('button', { name: 'Encaisser' }).click();
        const encaissement = page.getByRole('dialog', { name: 'Encaisser' });
        await encaissement.getByLabel('Montant encaissé (FCFA)').fill('999999');
        await encaissement.getByRole('button', { name: 'Encaisser' }).click();
        await encaissement.getByRole('alert').waitFor();
        await verifier('module1-encaisser');
        // Opened again, the amount is the balance.
        await encaissement.getByRole('button', { name: 'Annuler' }).click();
        await paiements.getByRole('button', { name: 'Encaisser' }).click();
        await encaissement.getByRole('button', { name: 'Encaisser' }).click();
        await encaissement.waitFor({ state: 'detached' });
        await paiements.getByRole('row').nth(1).waitFor();
        await page.getByRole('region', { name: 'Pièces posées' }).getByRole('row').nth(1).waitFor();
        await verifier('module1-fiche-liens');
        await page.getByRole('region', { name: 'Pièces posées' }).scrollIntoViewIfNeeded();
        await verifier('module1-fiche-pieces');

        // The counter's dialogs, which fit the screen's width: the receipt, then the label
        // refusing a number of copies; Escape closes both.
        await page.getByRole('button', { name: 'Reçu', exact: true }).click();
        const recu = page.getByRole('dialog', { name: 'Reçu ATLX-INT-001' });
        await recu.waitFor();
        assert.ok(await tientEnLargeur(recu), 'le dialogue Reçu déborde');
        await verifier('module1-recu');
        await page.keyboard.press('Escape');
        await recu.waitFor({ state: 'detached' });
        await page.getByRole('button', { name: 'Étiquette', exact: true }).click();
        const etiquette = page.getByRole('dialog', { name: 'Étiquette ATLX-INT-001' });
        await etiquette.getByLabel(/^Nombre d'étiquettes/).fill('0');
        await etiquette.getByRole('button', { name: 'PDF des étiquettes' }).click();
        await etiquette.getByRole('alert').waitFor();
        assert.ok(await tientEnLargeur(etiquette), 'le dialogue Étiquette déborde');
        await verifier('module1-etiquette');
        await page.keyboard.press('Escape');
        await etiquette.waitFor({ state: 'detached' });
        // The client's signature: the pad with a stroke drawn, then the signed ticket.
        const signature = page.getByRole('region', { name: 'Signature du client' });
        await signature.getByRole('button', { name: 'Faire signer' }).click();
        const pave = page.getByRole('dialog', { name: 'Signature du client' });
        const cadre = await pave.getByRole('img', { name: /^Cadre de signature/ }).boundingBox();
        await page.mouse.move(cadre.x + 30, cadre.y + 40);
        await page.mouse.down();
        await page.mouse.move(cadre.x + 120, cadre.y + 120, { steps: 8 });
        await page.mouse.move(cadre.x + 200, cadre.y + 50, { steps: 8 });
        await page.mouse.up();
        await verifier('module1-signature');
        await pave.getByRole('button', { name: 'Enregistrer' }).click();
        await signature.getByRole('img', { name: 'Signature du client' }).waitFor();
        await signature.scrollIntoViewIfNeeded();
        await verifier('module1-fiche-signee');

        await ouvrir(page, forme, ACCUEIL);
        await page.locator('.acces-rapide button').first().click();
        await page.getByRole('button', { name: `Ajouter ${OBJET_MODULE1}` }).click();
        await page.getByRole('heading', { name: `Enregistrer — ${OBJET_MODULE1}` }).waitFor();
        await verifier('module1-formulaire');
        await page
          .getByRole('button', { name: /^Ouvrir le calendrier pour / })
          .first()
          .click();
        await page.getByRole('dialog', { name: /^Calendrier / }).waitFor();
        await verifier('module1-calendrier');
        await page.keyboard.press('Escape');
        await page.getByRole('dialog', { name: /^Calendrier / }).waitFor({ state: 'detached' });
        await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
        await page.getByText('Mode formation — Données fictives isolées').waitFor();
        await verifier('module1-formation');
        await page.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
        await page.getByText('Mode formation — Données fictives isolées').waitFor({ state: 'detached' });

        await ouvrir(page, forme, ACCUEIL);
        await page.locator('.acces-rapide button').first().click();
        await page.getByRole('button', { name: `Ajouter ${OBJET_MODULE1}` }).click();
        await page.getByLabel(/^Équipement \/ Modèle/).fill('HP ProBook 450 G8');
        await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
        await page.locator('.champ-message').first().waitFor();
        await verifier('module1-formulaire-erreurs');
        await ouvrirParMenu(page, forme, ACCUEIL);
        const protection = page.getByRole('dialog', { name: 'Quitter le formulaire en cours' });
        await protection.waitFor();
        await verifier('protection');
        await protection.getByRole('button', { name: 'Quitter sans enregistrer' }).click();
        await page.getByRole('heading', { name: ACCUEIL.titre }).waitFor();

        // The unlock screen, with its error line.
        await page.getByRole('button', { name: 'Verrouiller la session' }).first().click();
        await page.getByText('Session verrouillée manuellement.').waitFor();
        await page.getByLabel('Code PIN (6 chiffres) *').fill('111111');
        await page.getByRole('button', { name: "Déverrouiller l'application" }).click();
        await page.getByText('Code PIN incorrect. Veuillez réessayer.').waitFor({ timeout: 30_000 });
        await verifier('deverrouillage');

        assert.deepEqual([...defauts], []);
        assert.deepEqual(erreurs, []);
        await contexte.close();
      });
    }
  }
});

const ACCUEIL = { tiroir: 'Tableau de bord', laterale: 'Accueil', titre: /^Tableau de bord/ };

// The screens reached from the menus, each under its label in the drawer (phones, tablets) and in
// the side bar or the header (desktops).
const ECRANS = [
  {
    nom: 'parametres',
    tiroir: 'Paramètres',
    entete: 'Paramètres',
    titre: /^Paramètres$/,
    // The receipt width, further down the page.
    async ensuite(page, verifier) {
      const section = page.locator('#reglages-recu');
      await section.scrollIntoViewIfNeeded();
      assert.ok(await tientEnLargeur(section), 'la section Reçus déborde');
      await verifier('parametres-recu');
    },
  },
  {
    nom: 'journal',
    tiroir: 'Journal SHA-256',
    laterale: 'Audit',
    titre: /^Journal d'audit chaîné/,
    async preparer(page) {
      await page.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }).click();
      await page.getByText(/^Chaîne SHA-256 intacte/).waitFor();
    },
  },
  {
    nom: 'aide',
    tiroir: 'Aide interactive',
    laterale: 'Aide',
    titre: /^Aide interactive hors ligne/,
    async preparer(page) {
      await page.getByRole('tab', { name: /Tickets/ }).click();
    },
  },
  { nom: 'apropos', tiroir: 'À propos', laterale: 'À propos', titre: /^À propos — / },
  { nom: 'equipe', tiroir: 'Équipe & Wi-Fi', laterale: 'Équipe', titre: /^Équipe/ },
  { nom: 'formation', tiroir: 'Formation', laterale: 'Formation', titre: /^Formation/ },
];

/** Nothing inside the element is wider than the element itself (no sideways scrolling). */
const tientEnLargeur = (element) => element.evaluate((e) => e.scrollWidth <= e.clientWidth);

/** Presses the menu entry of a screen the way a user of the layout would. */
async function ouvrirParMenu(page, forme, { tiroir, laterale, entete }) {
  if (forme === 'bureau') {
    if (entete) await page.getByRole('banner').getByRole('button', { name: entete, exact: true }).click();
    else
      await page
        .getByRole('navigation', { name: 'Navigation principale' })
        .getByRole('button', { name: laterale, exact: true })
        .click();
  } else {
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page
      .getByRole('navigation', { name: 'Menu principal' })
      .getByRole('button', { name: tiroir, exact: true })
      .click();
  }
}

async function ouvrir(page, forme, ecran) {
  await ouvrirParMenu(page, forme, ecran);
  await page.getByRole('heading', { name: ecran.titre }).first().waitFor();
}
