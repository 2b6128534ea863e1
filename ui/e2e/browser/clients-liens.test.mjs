// The client links on every layout and in both themes: the client's history on its record view,
// the ticket's client suggestions chosen by keyboard, "Nouveau client", the duplicate warning and
// the merge dialog — each checked for contrast and captured for review.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { capture, serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';
import { contexteDansTheme, contrastesInsuffisants } from './contraste.mjs';

const DISPOSITIONS = {
  bureau: { width: 1200, height: 800 },
  tablette: { width: 820, height: 1180 },
  telephone: { width: 390, height: 844 },
};

// A module's entry shows its full name, or its short name in the narrow side bar.
const CLIENTS = /^(Répertoire clients|Clients & Parcs PC)/;

async function ouvrirModule(page, forme, nom) {
  if (forme === 'bureau')
    await page
      .getByRole('navigation', { name: 'Navigation principale' })
      .getByRole('button', { name: nom })
      .click();
  else {
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page.getByRole('navigation', { name: 'Menu principal' }).getByRole('button', { name: nom }).click();
  }
}

async function ouvrirPremiereFiche(page, forme) {
  if (forme === 'telephone') await page.locator('.liste-telephone .cellule-telephone').first().click();
  else await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
}

describe('liens clients sur chaque disposition', { timeout: 600_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  for (const [forme, taille] of Object.entries(DISPOSITIONS)) {
    for (const theme of ['clair', 'sombre']) {
      it(`client screens are legible and usable by keyboard in the ${theme} theme at ${forme} size`, async () => {
        const contexte = await contexteDansTheme(suite.navigateur, forme, taille, theme);
        const { page, erreurs } = await pageSurveillee(contexte);
        const defauts = new Set();
        async function verifier(ecran) {
          for (const d of await contrastesInsuffisants(page))
            defauts.add(
              `${ecran}: « ${d.texte} » (${d.element}) ${d.couleur} sur ${d.fond} : ${d.rapport} < ${d.seuil}`,
            );
          await capture(page, `clients-${forme}-${theme}-${ecran}.png`);
        }

        await page.goto(suite.serveur.url);
        await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('482615');
        await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
        await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 30_000 });
        await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
        await page.getByTestId('total-enregistrements').getByText('15').waitFor();

        await ouvrirModule(page, forme, CLIENTS);
        await page.getByText('EXEMPLE').first().waitFor();
        await ouvrirPremiereFiche(page, forme);
        const historique = page.getByRole('region', { name: 'Historique des tickets' });
        await historique.getByText('Total facturé').waitFor();
        const nom = (await page.locator('.fiche-champ').nth(1).locator('dd').textContent()).trim();
        await historique.scrollIntoViewIfNeeded();
        await verifier('historique');

        await historique.getByRole('button', { name: 'Nouveau ticket' }).click();
        const client = page.getByRole('combobox', { name: /^Client \/ TPE/ });
        await client.waitFor();
        assert.equal(await client.inputValue(), nom);
        await client.fill('');
        await client.pressSequentially(nom.slice(0, 3));
        await page.getByRole('listbox', { name: 'Clients proposés' }).waitFor();
        await page.keyboard.press('ArrowDown');
        await verifier('suggestions');
        await page.keyboard.press('Enter');
        await page.getByText(/^Fiche client liée : /).waitFor();
        assert.equal(await client.inputValue(), nom);

        await page.getByRole('button', { name: 'Nouveau client' }).click();
        const creation = page.getByRole('dialog', { name: 'Nouveau client' });
        await creation.getByRole('button', { name: 'Créer le client' }).click();
        await creation.locator('.champ-message').first().waitFor();
        await verifier('nouveau-client');
        await page.keyboard.press('Escape');
        await creation.waitFor({ state: 'detached' });

        await page
          .getByRole('form', { name: 'Enregistrer — Ticket IT' })
          .getByRole('button', { name: 'Annuler' })
          .click();
        await page.getByRole('button', { name: 'Abandonner' }).click();
        await ouvrirModule(page, forme, CLIENTS);
        await page.getByRole('button', { name: 'Ajouter Client / Parc PC' }).click();
        await page.getByLabel(/^Nom \/ Entreprise/).fill(nom.toUpperCase());
        await page.getByLabel(/^Téléphone/).fill('01 00 00 00');
        await page.getByLabel(/^Quartier/).fill('Ouenzé');
        await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
        const doublons = page.getByRole('dialog', { name: 'Ce client existe peut-être déjà' });
        await doublons.getByRole('button', { name: 'Ouvrir la fiche existante' }).waitFor();
        await verifier('doublons');
        await doublons.getByRole('button', { name: 'Ouvrir la fiche existante' }).click();
        await historique.waitFor();

        await page
          .getByRole('button', { name: /^Retour à la liste|^Retour$/ })
          .first()
          .click();
        const cases = page.getByRole('checkbox', { name: /^Sélectionner / });
        await cases.nth(0).check();
        await cases.nth(1).check();
        await page.getByRole('button', { name: 'Fusionner' }).click();
        const fusion = page.getByRole('dialog', { name: 'Fusionner deux fiches client' });
        await fusion.getByRole('radio').nth(1).check();
        await verifier('fusion');
        await fusion.getByRole('button', { name: 'Annuler' }).click();

        assert.deepEqual([...defauts], []);
        assert.deepEqual(erreurs, []);
        await contexte.close();
      });
    }
  }
});
