/* global document, getComputedStyle -- used inside page.evaluate, which runs in the page */
// Amounts and quantities typed with real keys in the ticket form: entering a field by Tab selects
// the whole number so typing replaces it, a click keeps the caret between the digits clicked, and
// nothing typed is lost on the way (a lone "-", a stored negative amount).
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { serveurEtNavigateurDeSuite } from './outils.mjs';

const PIN = '482615';
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';

/** The x of the boundary after `prefixe` in the input's shown text (its alignment included). */
async function abscisseApres(saisie, prefixe) {
  return saisie.evaluate((el, debut) => {
    const style = getComputedStyle(el);
    const mesure = document.createElement('span');
    for (const p of ['font', 'fontVariantNumeric', 'letterSpacing', 'fontKerning'])
      mesure.style[p] = style[p];
    mesure.style.position = 'absolute';
    mesure.style.whiteSpace = 'pre';
    document.body.append(mesure);
    mesure.textContent = el.value;
    const toutLeTexte = mesure.getBoundingClientRect().width;
    mesure.textContent = debut;
    const avant = mesure.getBoundingClientRect().width;
    mesure.remove();
    const cadre = el.getBoundingClientRect();
    const gauche = cadre.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
    const largeur = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const decalage =
      style.textAlign === 'center'
        ? (largeur - toutLeTexte) / 2
        : style.textAlign === 'right'
          ? largeur - toutLeTexte
          : 0;
    return gauche + decalage + avant;
  }, prefixe);
}

async function cliquerApres(page, saisie, prefixe) {
  const boite = await saisie.boundingBox();
  await page.mouse.click(await abscisseApres(saisie, prefixe), boite.y + boite.height / 2);
}

// Types over whatever the field holds (an earlier case's draft), with real keys.
async function remplir(page, saisie, texte) {
  await saisie.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(texte);
}

const selection = (saisie) => saisie.evaluate((el) => [el.selectionStart, el.selectionEnd]);

describe('nombres saisis au clavier dans le formulaire', { timeout: 240_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();
  let page;

  before(async () => {
    const contexte = await suite.navigateur.newContext({ viewport: { width: 1200, height: 800 } });
    page = await contexte.newPage();
    await page.goto(suite.serveur.url);
    await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
    await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
    await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 30_000 });
    await page.getByRole('button', { name: NOM_MODULE, exact: true }).first().click();
    await page.getByRole('heading', { name: NOM_MODULE, level: 1 }).waitFor();
  });

  // Each number field with the field Tab leaves from to reach it.
  const CHAMPS = [
    { type: 'montant', libelle: /^Prix unitaire/, precedent: /^Postes \/ Qté/ },
    { type: 'entier', libelle: /^Postes \/ Qté/, precedent: /^N° de série/ },
  ];
  // What the field holds, what the user types over it, what the form keeps.
  const SIGNES = [
    { signe: 'positif', initial: '25000', affiche: '25 000', tape: '30000', fin: '30 000' },
    { signe: 'négatif', initial: '-1500', affiche: '-1 500', tape: '-2000', fin: '-2 000' },
  ];

  async function nouveauFormulaire() {
    await page.getByRole('button', { name: 'Ajouter Ticket IT' }).click();
    await page.getByRole('heading', { name: 'Enregistrer — Ticket IT' }).waitFor();
  }

  // Every case has typed into the form, so leaving it asks first.
  async function quitterFormulaire() {
    await page.getByRole('button', { name: 'Annuler', exact: true }).click();
    await page.getByRole('button', { name: 'Abandonner' }).click();
    await page.locator('form.formulaire').waitFor({ state: 'detached' });
  }

  for (const champ of CHAMPS) {
    for (const cas of SIGNES) {
      it(`Tab into a ${cas.signe} ${champ.type} selects it whole, so typing replaces it`, async () => {
        await nouveauFormulaire();
        const saisie = page.getByLabel(champ.libelle);
        await remplir(page, saisie, cas.initial);
        await saisie.press('Tab');
        assert.equal(await saisie.inputValue(), cas.affiche);

        await page.getByLabel(champ.precedent).focus();
        await page.keyboard.press('Tab');
        assert.equal(await saisie.inputValue(), cas.initial);
        assert.deepEqual(await selection(saisie), [0, cas.initial.length]);
        await page.keyboard.type(cas.tape);
        assert.equal(await saisie.inputValue(), cas.tape);
        await page.keyboard.press('Tab');
        assert.equal(await saisie.inputValue(), cas.fin);
        await quitterFormulaire();
      });

      it(`a click into a ${cas.signe} ${champ.type} keeps the caret between the digits clicked`, async () => {
        await nouveauFormulaire();
        const saisie = page.getByLabel(champ.libelle);
        await remplir(page, saisie, cas.initial);
        await saisie.press('Tab');
        // Click just before the last three digits: after "25 " (or "-1 ").
        const prefixe = cas.affiche.slice(0, -3);
        await cliquerApres(page, saisie, prefixe);
        const position = prefixe.replace(/ /g, '').length;
        assert.equal(await saisie.inputValue(), cas.initial);
        assert.deepEqual(await selection(saisie), [position, position]);
        await page.keyboard.type('9');
        const attendu = `${cas.initial.slice(0, position)}9${cas.initial.slice(position)}`;
        assert.equal(await saisie.inputValue(), attendu);
        await quitterFormulaire();
      });
    }
  }

  it('shows what is typed as it is typed: a lone minus, spaces and letters dropped in place', async () => {
    await nouveauFormulaire();
    const prix = page.getByLabel(/^Prix unitaire/);
    await remplir(page, prix, '-');
    assert.equal(await prix.inputValue(), '-');
    await page.keyboard.type('1 5a00');
    assert.equal(await prix.inputValue(), '-1500');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('x7');
    assert.equal(await prix.inputValue(), '-15700');
    await page.keyboard.press('Tab');
    assert.equal(await prix.inputValue(), '-15 700');
    await quitterFormulaire();
  });

  it('typing over an amount entered by Tab gives the right total', async () => {
    await nouveauFormulaire();
    await remplir(page, page.getByLabel(/^Postes \/ Qté/), '4');
    await remplir(page, page.getByLabel(/^Prix unitaire/), '25000');
    await page.getByLabel(/^Postes \/ Qté/).focus();
    await page.keyboard.press('Tab');
    await page.keyboard.type('30000');
    assert.equal(await page.getByLabel(/^Total facture/).inputValue(), '120 000 FCFA');
    await quitterFormulaire();
  });

  it('keeps a stored negative amount in the edit form, by Tab and by click', async () => {
    const csv = '\uFEFFN° ticket / bon;Client / TPE;Montant reçu\r\nATLX-NEG-1;Cabinet Loemba;-500\r\n';
    await page
      .getByTestId('fichier-csv')
      .setInputFiles({ name: 'negatif.csv', mimeType: 'text/csv', buffer: Buffer.from(csv, 'utf8') });
    await page.getByRole('cell', { name: 'Cabinet Loemba' }).waitFor();
    await page.getByRole('button', { name: 'Modifier', exact: true }).first().click();
    await page.getByRole('heading', { name: 'Modifier — Ticket IT' }).waitFor();
    const verse = page.getByLabel(/^Montant reçu/);
    assert.equal(await verse.inputValue(), '-500');

    await page.getByLabel(/^Prix unitaire/).focus();
    await page.keyboard.press('Tab');
    assert.equal(await verse.inputValue(), '-500');
    assert.deepEqual(await selection(verse), [0, 4]);
    await page.keyboard.press('Tab');
    assert.equal(await verse.inputValue(), '-500');

    await cliquerApres(page, verse, '-');
    assert.deepEqual(await selection(verse), [1, 1]);
    await page.keyboard.type('1');
    assert.equal(await verse.inputValue(), '-1500');
    // Emptying it back to the sign keeps the sign on screen.
    await page.keyboard.press('End');
    for (let i = 0; i < 4; i += 1) await page.keyboard.press('Backspace');
    assert.equal(await verse.inputValue(), '-');
    await page.keyboard.type('800');
    assert.equal(await verse.inputValue(), '-800');
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await page.getByText('Le champ « Montant reçu » ne peut pas être négatif.').waitFor();
    assert.equal(await verse.inputValue(), '-800');
    await quitterFormulaire();
  });
});
