// Clients and tickets together in the real desktop window: a client saved in module 4 is picked
// on a new ticket by typing three letters and the arrow keys; the client's record view then shows
// that ticket in its history, and "Nouveau ticket" opens a ticket already made out to the client.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { fenetreDeSuite } from './harness.mjs';
import {
  apresRendu,
  attendreTexte,
  cliquer,
  creerProprietaire,
  saisirChamp,
  texte,
} from './actionsFenetre.mjs';

const PIN = '528140';

/** Presses the side bar's entry of a module, by the start of its full or short name. */
const ouvrirModule = (s, ...debuts) =>
  s.exec(
    `const b = [...document.querySelectorAll('.barre-laterale button')].find((x) => arguments[0].some((d) => x.textContent.trim().startsWith(d)));
     if (!b) return false; b.click(); return true;`,
    [debuts],
  );

/** Types one more character into the client input, as a keystroke would reach React. */
const frapper = (s, valeur) =>
  s.exec(
    `const champ = document.querySelector('[role="combobox"]');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, arguments[0]);
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    [valeur],
  );

const touche = (s, key) =>
  s.exec(
    `document.querySelector('[role="combobox"]').dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], bubbles: true, cancelable: true }));
     return true;`,
    [key],
  );

const valeurClient = (s) => s.exec(`return document.querySelector('[role="combobox"]').value`);

describe('clients et tickets dans la fenêtre de bureau', { timeout: 180_000 }, () => {
  const s = fenetreDeSuite();

  it('picks a client by three letters on a ticket, then finds the ticket in the client history', async () => {
    assert.ok(await creerProprietaire(s, PIN));

    assert.ok(await ouvrirModule(s, 'Répertoire clients', 'Clients & Parcs PC'));
    await s.attendre(() => cliquer(s, 'Ajouter Client / Parc PC'), { quoi: 'Ajouter Client / Parc PC' });
    await attendreTexte(s, 'Enregistrer — Client / Parc PC');
    assert.ok(await saisirChamp(s, 'Nom / Entreprise', 'Awa Diallo'));
    assert.ok(await saisirChamp(s, 'Téléphone', '+242 06 612 34 56'));
    assert.ok(await saisirChamp(s, 'Quartier', 'Moungali'));
    assert.ok(await cliquer(s, 'Enregistrer'));
    await attendreTexte(s, 'Enregistrement créé avec succès.');

    assert.ok(await ouvrirModule(s, 'Tickets de dépannage', 'Tickets & Interventions'));
    // The button comes with the list, which may still be loading on a busy PC.
    await s.attendre(() => cliquer(s, 'Ajouter Ticket IT'), { quoi: 'Ajouter Ticket IT' });
    await attendreTexte(s, 'Enregistrer — Ticket IT');
    for (const v of ['a', 'aw', 'awa']) await frapper(s, v);
    await s.attendre(
      () =>
        s.exec(
          `return document.querySelector('[role="option"]')?.textContent.includes('Awa Diallo') === true`,
        ),
      { quoi: 'la suggestion Awa Diallo' },
    );
    await apresRendu(s);
    await s.screenshot('bureau-suggestions-client.png');
    await touche(s, 'ArrowDown');
    await touche(s, 'Enter');
    await s.attendre(async () => (await valeurClient(s)) === 'Awa Diallo', { quoi: 'le client choisi' });
    await attendreTexte(s, 'Fiche client liée : CLI-');
    // Enter picked the client: the ticket is still being typed.
    assert.match(await texte(s), /Enregistrer — Ticket IT/);
    assert.ok(await saisirChamp(s, 'Équipement / Modèle', 'HP ProBook 450'));
    assert.ok(await saisirChamp(s, 'Postes / Qté', '1'));
    assert.ok(await saisirChamp(s, 'Prix unitaire', '25000'));
    assert.ok(await saisirChamp(s, 'Montant reçu', '10000'));
    const numero = await s.exec(`return document.querySelector('input[name="numero_ticket"]').value`);
    assert.ok(await cliquer(s, 'Enregistrer'));
    await attendreTexte(s, 'Enregistrement créé avec succès.');
    assert.match(numero, /^INT-\d{4}-\d{4}$/);

    assert.ok(await ouvrirModule(s, 'Répertoire clients', 'Clients & Parcs PC'));
    await attendreTexte(s, 'Awa Diallo');
    assert.ok(await cliquer(s, 'Ouvrir'));
    await attendreTexte(s, 'Historique des tickets');
    await attendreTexte(s, numero);
    const historique = await s.exec(`return document.querySelector('.historique-client').innerText`);
    assert.match(historique, /Total facturé\s+25\s000 FCFA/);
    assert.match(historique, /Reste dû\s+15\s000 FCFA/);
    await apresRendu(s);
    await s.screenshot('bureau-historique-client.png');

    assert.ok(await cliquer(s, 'Nouveau ticket'));
    await attendreTexte(s, 'Enregistrer — Ticket IT');
    assert.equal(await valeurClient(s), 'Awa Diallo');
    await attendreTexte(s, 'Fiche client liée : CLI-');
  });
});
