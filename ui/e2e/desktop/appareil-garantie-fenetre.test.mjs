// A device back under guarantee, in the real desktop window: a ticket typed with its serial
// number shows its guarantee; "Retour sous garantie" opens a new ticket with the client, the
// device and the serial filled in at no charge; both record views show the link to the other.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { fenetreDeSuite } from './harness.mjs';
import { mesurerContrastes } from '../browser/contraste.mjs';
import {
  apresRendu,
  attendreTexte,
  cliquer,
  creerProprietaire,
  saisirChamp,
  texte,
} from './actionsFenetre.mjs';

const PIN = '305917';
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';

/** Every ticket of the store, read in the window. */
const tickets = (s) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const demande = indexedDB.open('tekvor_com_tekvor_atelix');
     demande.onerror = () => fini(null);
     demande.onsuccess = () => {
       const lecture = demande.result.transaction('interventions_it').objectStore('interventions_it').getAll();
       lecture.onsuccess = () => {
         demande.result.close();
         fini(lecture.result);
       };
     };`,
  );

/** The value of the form input whose label starts with `debut`. */
const valeurChamp = (s, debut) =>
  s.exec(
    `const l = [...document.querySelectorAll('label')].find((x) => x.textContent.trim().startsWith(arguments[0]));
     return (l && (l.control ?? document.getElementById(l.htmlFor)))?.value ?? null;`,
    [debut],
  );

/** Opens the record view of the list row holding `morceau`, once the row is there. */
const ouvrirLigne = (s, morceau) =>
  s.attendre(
    () =>
      s.exec(
        `const ligne = [...document.querySelectorAll('tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
         const bouton = ligne && [...ligne.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ouvrir');
         bouton?.click();
         return !!bouton;`,
        [morceau],
      ),
    { quoi: `la ligne ${morceau}` },
  );

/** The text of the record view's device section. */
const section = (s) =>
  s.exec(
    `return [...document.querySelectorAll('section')].find((x) => x.querySelector('h3')?.textContent === 'Appareil et garantie')?.innerText ?? ''`,
  );

const aujourdhuiPlus = (jours) => {
  const d = new Date();
  d.setDate(d.getDate() + jours);
  return (
    [d.getDate(), d.getMonth() + 1].map((n) => String(n).padStart(2, '0')).join('/') + `/${d.getFullYear()}`
  );
};

describe('retour sous garantie dans la fenêtre de bureau', { timeout: 180_000 }, () => {
  const s = fenetreDeSuite();

  it('starts a guarantee return from a ticket and links both tickets', async () => {
    assert.ok(await creerProprietaire(s, PIN));
    assert.ok(await cliquer(s, NOM_MODULE));
    await s.attendre(
      () => s.exec(`return document.querySelector('h1')?.textContent === arguments[0]`, [NOM_MODULE]),
      { quoi: 'le module des tickets' },
    );

    // The first visit: the serial is typed in lower case with spaces around it.
    assert.ok(await cliquer(s, 'Ajouter Ticket IT'));
    await attendreTexte(s, 'Enregistrer — Ticket IT');
    assert.ok(await saisirChamp(s, 'Client / TPE', 'Awa Diallo'));
    assert.ok(await saisirChamp(s, 'Équipement / Modèle', 'HP ProBook 450'));
    assert.ok(await saisirChamp(s, 'N° de série', '  5cd1234xyz '));
    assert.ok(await saisirChamp(s, 'Postes / Qté', '1'));
    assert.ok(await saisirChamp(s, 'Prix unitaire', '25000'));
    assert.ok(await saisirChamp(s, 'Montant reçu', '25000'));
    assert.ok(await cliquer(s, 'Enregistrer'));
    await attendreTexte(s, 'Enregistrement créé avec succès.');
    const [premier] = await tickets(s);
    assert.equal(premier.numero_serie, '5CD1234XYZ');

    await ouvrirLigne(s, premier.numero_ticket);
    await attendreTexte(s, 'Appareil et garantie');
    assert.match(await section(s), new RegExp(`Garantie jusqu'au ${aujourdhuiPlus(90)}`));
    assert.match(await section(s), /Aucun autre ticket pour le N° de série 5CD1234XYZ/);
    await apresRendu(s);
    await s.screenshot('appareil-fiche-premier.png');

    assert.ok(await cliquer(s, 'Retour sous garantie'));
    await attendreTexte(s, 'Enregistrer — Ticket IT');
    assert.equal(await valeurChamp(s, 'Client / TPE'), 'Awa Diallo');
    assert.equal(await valeurChamp(s, 'Équipement / Modèle'), 'HP ProBook 450');
    assert.equal(await valeurChamp(s, 'N° de série'), '5CD1234XYZ');
    assert.equal(await valeurChamp(s, 'Prix unitaire'), '0');
    assert.ok(await saisirChamp(s, 'Postes / Qté', '1'));
    assert.ok(await saisirChamp(s, 'Montant reçu', '0'));
    assert.ok(await cliquer(s, 'Enregistrer'));
    await attendreTexte(s, 'Enregistrement créé avec succès.');

    const retour = (await tickets(s)).find((t) => t.id !== premier.id);
    assert.equal(retour.ticket_origine, premier.id);
    assert.equal(retour.numero_serie, '5CD1234XYZ');
    assert.equal(retour.prix_unitaire, 0);
    assert.equal(retour.nom_client, 'Awa Diallo');

    await ouvrirLigne(s, retour.numero_ticket);
    await attendreTexte(s, `Retour sous garantie du ticket ${premier.numero_ticket}`);
    assert.match(await section(s), new RegExp(`Autres tickets de cet appareil\\s+${premier.numero_ticket}`));
    await apresRendu(s);
    await s.screenshot('appareil-fiche-retour.png');

    // The link leads back to the first ticket, which lists the return.
    assert.ok(await cliquer(s, premier.numero_ticket));
    await s.attendre(async () => (await section(s)).includes('Retours sous garantie de ce ticket'), {
      quoi: 'les retours du premier ticket',
    });
    assert.match(
      await section(s),
      new RegExp(`Retours sous garantie de ce ticket\\s+${retour.numero_ticket}`),
    );
    assert.ok((await texte(s)).includes(`Fiche Ticket IT — ${premier.numero_ticket}`));

    // Legible in both themes at the window's size, a tablet's and a phone's width.
    const defauts = [];
    for (const [largeur, hauteur] of [
      [1200, 800],
      [820, 1000],
      [390, 844],
    ]) {
      await s.setRect(largeur, hauteur);
      for (const theme of ['clair', 'sombre']) {
        await s.exec('document.documentElement.dataset.theme = arguments[0]', [theme]);
        await s.exec("document.querySelector('.section-lien').scrollIntoView({ block: 'start' })");
        await apresRendu(s);
        for (const d of await s.exec(`return (${mesurerContrastes.toString()})()`))
          defauts.push(
            `${largeur} ${theme} : « ${d.texte} » ${d.couleur} sur ${d.fond} : ${d.rapport} < ${d.seuil}`,
          );
        await s.screenshot(`appareil-fiche-${largeur}-${theme}.png`);
      }
    }
    assert.deepEqual(defauts, []);
  });
});
