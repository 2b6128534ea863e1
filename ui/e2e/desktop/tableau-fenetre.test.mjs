// The home screen's dashboard in the real desktop window, with the example records and one cash
// operation of today: each figure opens its list, and that list holds exactly as many records; a
// code typed with Enter into a module's search, or scanned on the home screen, opens its record.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { fenetreDeSuite } from './harness.mjs';
import {
  apresRendu,
  attendreTexte,
  choisir,
  cliquer,
  creerProprietaire,
  saisirChamp,
  texte,
} from './actionsFenetre.mjs';

const PIN = '640213';
const MODULE_TICKETS = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const MODULE_CAISSE = 'Caisse atelier IT, dépannages, achats matériel et bénéfice net';

/** Every figure of the dashboard once its records are read: { cle: nombre }. */
const figures = (s) =>
  s.exec(
    `if (!document.querySelector('.tableau-de-bord[data-pret="true"]')) return null;
     return Object.fromEntries([...document.querySelectorAll('[data-chiffre]')].map((b) => [b.dataset.chiffre, Number(b.dataset.nombre)]));`,
  );

const ouvrirModule = async (s, nom) => {
  assert.ok(await cliquer(s, nom), nom);
  await s.attendre(() => s.exec(`return document.querySelector('h1')?.textContent === arguments[0]`, [nom]), {
    quoi: nom,
  });
};

const allerAccueil = async (s) => {
  assert.ok(await cliquer(s, 'Accueil'));
  await s.attendre(() => figures(s), { quoi: 'les chiffres du tableau de bord' });
};

/** The list's rows once the chip is shown and the list has settled on `attendu` rows or another count. */
const lignesFiltrees = async (s, attendu) => {
  await s.attendre(() => s.exec(`return !!document.querySelector('[data-testid="puce-filtre"]')`), {
    quoi: 'la puce du filtre',
  });
  let n = -1;
  await s
    .attendre(
      async () => {
        n = await s.exec(
          `if (document.querySelector('.etat-vide')) return 0;
           return document.querySelectorAll('tbody tr').length;`,
        );
        return n === attendu;
      },
      { delai: 5000, quoi: `${attendu} lignes` },
    )
    .catch(() => {});
  return n;
};

/** Types into the module's search and presses Enter there, as a scanner does. */
const scannerDansRecherche = (s, code) =>
  s.exec(
    `const champ = document.querySelector('input[type="search"]');
     if (!champ) return false;
     champ.focus();
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, arguments[0]);
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     champ.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
     return true;`,
    [code],
  );

/** A scanner's burst of keys and Enter with no input focused. */
const rafale = (s, code) =>
  s.exec(
    `document.activeElement?.blur();
     for (const key of [...arguments[0], 'Enter'])
       document.body.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
     return true;`,
    [code],
  );

const titreFiche = (s) => s.exec(`return document.querySelector('h2')?.textContent ?? ''`);

describe('tableau de bord dans la fenêtre de bureau', { timeout: 240_000 }, () => {
  const s = fenetreDeSuite();

  it('shows figures that match the lists they open, and opens a record from its code', async () => {
    assert.ok(await creerProprietaire(s, PIN));
    assert.ok(await cliquer(s, 'Charger des exemples (5 modules)'));
    await s.attendre(
      () =>
        s.exec(
          `return document.querySelector('[data-testid="total-enregistrements"]')?.textContent === '15'`,
        ),
      {
        quoi: 'les exemples',
      },
    );

    // One cash operation of today, typed in the cash book's form.
    await ouvrirModule(s, MODULE_CAISSE);
    assert.ok(await cliquer(s, 'Ajouter Opération atelier'));
    await attendreTexte(s, 'Enregistrer — Opération atelier');
    assert.ok(await choisir(s, 'Type opération', 'Vente matériel & accessoires IT'));
    assert.ok(await saisirChamp(s, 'Motif & ticket', 'Souris sans fil'));
    assert.ok(await choisir(s, 'Mode paiement', 'Wave'));
    assert.ok(await saisirChamp(s, 'Entrée caisse', '7500'));
    assert.ok(await saisirChamp(s, 'Sortie / Charge', '0'));
    assert.ok(await choisir(s, 'Validation', 'Validé'));
    assert.ok(await cliquer(s, 'Enregistrer'));
    await attendreTexte(s, 'Enregistrement créé avec succès.');

    await allerAccueil(s);
    const chiffres = await figures(s);
    await apresRendu(s);
    await s.screenshot('tableau-accueil.png');
    // The examples wait, owe and run out; today's cash holds the operation just typed.
    assert.ok(chiffres['attente:Prêt à récupérer / Solde dû'] >= 1, JSON.stringify(chiffres));
    assert.ok(chiffres.creances >= 1);
    assert.ok(chiffres.stock >= 1);
    assert.equal(chiffres['caisse:Wave'], 1);
    assert.equal(chiffres.caisse, 1);
    assert.match(await texte(s), /\+ 7 500 FCFA/);

    for (const [cle, nombre] of Object.entries(chiffres)) {
      await allerAccueil(s);
      assert.ok(
        await s.exec(
          `const b = document.querySelector('[data-chiffre="' + arguments[0] + '"]'); b?.click(); return !!b;`,
          [cle],
        ),
        cle,
      );
      assert.equal(await lignesFiltrees(s, nombre), nombre, `${cle} : la liste ouverte`);
      if (cle === 'creances') {
        await apresRendu(s);
        await s.screenshot('tableau-liste-soldes-dus.png');
      }
      // "Tout afficher" gives the whole list back.
      assert.ok(await cliquer(s, 'Tout afficher'));
      await s.attendre(() => s.exec(`return !document.querySelector('[data-testid="puce-filtre"]')`), {
        quoi: 'la liste entière',
      });
    }

    // A code typed whole with Enter in the tickets' search opens that ticket.
    await ouvrirModule(s, MODULE_TICKETS);
    assert.ok(await scannerDansRecherche(s, ' atlx-int-002 '));
    await s.attendre(async () => (await titreFiche(s)).includes('ATLX-INT-002'), {
      quoi: 'la fiche ATLX-INT-002',
    });

    // On the home screen, a scan with no input focused opens an article; an unknown code says so.
    await allerAccueil(s);
    const codeArticle = await s.execAsync(
      `const fini = arguments[arguments.length - 1];
       const d = indexedDB.open('tekvor_com_tekvor_atelix');
       d.onsuccess = () => {
         const l = d.result.transaction('stocks_materiel').objectStore('stocks_materiel').getAll();
         l.onsuccess = () => { d.result.close(); fini(l.result[0].code_article); };
       };`,
    );
    assert.ok(await rafale(s, codeArticle));
    await s.attendre(async () => (await titreFiche(s)).includes(codeArticle), {
      quoi: `la fiche ${codeArticle}`,
    });
    await allerAccueil(s);
    assert.ok(await rafale(s, 'INCONNU-404'));
    await attendreTexte(s, 'Aucun ticket ni article ne porte le code « INCONNU-404 ».');
    await apresRendu(s);
    await s.screenshot('tableau-code-inconnu.png');
  });
});
