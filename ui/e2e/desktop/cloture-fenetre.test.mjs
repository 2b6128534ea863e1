// The till close in the real desktop window, over the example records: the owner closes the day
// of the example cash operations, the report's PDF lands in Documents with the figures of the
// screen, the close is in the store with a journal entry whose chain verifies; an operation of
// that day changed afterwards is marked "modifiée après clôture" on the close screen and in a new
// report, which keeps the amounts as they were closed.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fenetreDeSuite } from './harness.mjs';
import {
  apresRendu,
  attendreTexte,
  cliquer,
  creerProprietaire,
  saisirChamp,
  texte,
} from './actionsFenetre.mjs';

const PIN = '305917';
const NOM_CAISSE = 'Caisse atelier IT, dépannages, achats matériel et bénéfice net';
const JOUR = '28/11/2026';

/** Every row of one store table, read in the window. */
const table = (s, nom) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const demande = indexedDB.open('tekvor_com_tekvor_atelix');
     demande.onerror = () => fini(null);
     demande.onsuccess = () => {
       const lecture = demande.result.transaction(arguments[0]).objectStore(arguments[0]).getAll();
       lecture.onsuccess = () => {
         demande.result.close();
         fini(lecture.result);
       };
     };`,
    [nom],
  );

/** Types into the input named by its aria-label, as a keyboard would reach React. */
const saisirNomme = (s, nom, valeur) =>
  s.exec(
    `const champ = document.querySelector('[role=dialog] input[aria-label="' + arguments[0] + '"]');
     if (!champ) return false;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, arguments[1]);
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
    [nom, valeur],
  );

/** The report just saved: its path from the dialog's message line, read with pdftotext. */
async function rapportEnregistre(s, avant) {
  const chemin = await s.attendre(
    async () => {
      const trouve = (await texte(s)).match(/Fichier enregistré dans : (.+?\.pdf)/)?.[1];
      return trouve && trouve !== avant ? trouve : false;
    },
    { delai: 30_000, quoi: 'le rapport enregistré' },
  );
  assert.ok(chemin.startsWith(join(s.home, 'Documents', 'TEKVOR Atelix Pro')), chemin);
  assert.ok(existsSync(chemin));
  return { chemin, texte: execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' }) };
}

/** The cells of the report line that starts with `debut`. */
const ligne = (rapport, debut) =>
  rapport
    .split('\n')
    .find((l) => l.trim().startsWith(debut))
    ?.trim()
    .replace(/\u00A0/g, ' ')
    .split(/\s{2,}/);

async function ouvrirCloture(s) {
  await s.attendre(() => cliquer(s, 'Clôture de caisse'), { quoi: 'le bouton Clôture de caisse' });
  await attendreTexte(s, 'Journée à clôturer');
  assert.ok(await saisirChamp(s, 'Journée à clôturer', JOUR));
  // The example day: 155 000 in cash, 86 500 out by MTN Mobile Money (that one dated the 27th).
  await attendreTexte(s, '155 000 FCFA');
}

describe('clôture de caisse dans la fenêtre de bureau', { timeout: 240_000 }, () => {
  const s = fenetreDeSuite();

  it('closes the example day, reports it, and marks an operation changed after the close', async () => {
    assert.ok(await creerProprietaire(s, PIN));
    assert.ok(await cliquer(s, 'Charger des exemples (5 modules)'));
    await s.attendre(() => s.exec("return document.querySelectorAll('.acces-rapide button').length === 5"), {
      quoi: 'les accès rapides',
    });
    await s.exec("document.querySelectorAll('.acces-rapide button')[4].click()");
    await s.attendre(
      () => s.exec(`return document.querySelector('h1')?.textContent === arguments[0]`, [NOM_CAISSE]),
      { quoi: NOM_CAISSE },
    );
    await attendreTexte(s, 'CAI-ATLX-501');

    await ouvrirCloture(s);
    // The count's inputs come once the day's operations are read.
    await s.attendre(() => saisirNomme(s, 'Compté Espèces', '150000'), { quoi: 'Compté Espèces' });
    await s.attendre(
      () =>
        s.exec(`return document.querySelector('[data-testid="ecart-total"]')?.textContent === '-5 000 FCFA'`),
      { quoi: "l'écart de -5 000 FCFA" },
    );
    await apresRendu(s);
    await s.screenshot('bureau-cloture.png');
    assert.ok(await cliquer(s, 'Enregistrer la clôture'));
    await attendreTexte(s, `Clôture du ${JOUR} enregistrée.`);

    const [cloture] = await table(s, 'clotures_caisse');
    assert.equal(cloture.jour, JOUR);
    assert.deepEqual(
      cloture.operations.map((o) => [o.numero_piece, o.entree, o.sortie]),
      [['CAI-ATLX-501', 155000, 0]],
    );
    assert.deepEqual(cloture.totaux, {
      entrees: 155000,
      sorties: 0,
      attendu: 155000,
      compte: 150000,
      ecart: -5000,
    });
    const journal = await table(s, 'journal');
    assert.ok(
      journal.some((e) => e.action === 'CLOTURE_CAISSE' && e.cible === `clotures_caisse:${cloture.id}`),
    );

    await s.attendre(() => cliquer(s, 'Rapport PDF'), { quoi: 'le bouton Rapport PDF' });
    const premier = await rapportEnregistre(s);
    assert.match(premier.texte, /RAPPORT DE CLÔTURE DU 28\/11\/2026/);
    assert.deepEqual(ligne(premier.texte, 'Espèces'), [
      'Espèces',
      '155 000 FCFA',
      '0 FCFA',
      '155 000 FCFA',
      '150 000 FCFA',
      '-5 000 FCFA',
    ]);
    assert.doesNotMatch(premier.texte, /modifiée après clôture/);

    // The day's cash entry is corrected after the close.
    assert.ok(await cliquer(s, 'Fermer'));
    await s.attendre(
      () =>
        s.exec(
          `const ligne = [...document.querySelectorAll('tbody tr')].find((tr) => tr.textContent.includes('CAI-ATLX-501'));
           const bouton = ligne?.querySelector('button[aria-label="Modifier"]');
           bouton?.click();
           return !!bouton;`,
        ),
      { quoi: 'la ligne CAI-ATLX-501' },
    );
    await attendreTexte(s, 'Modifier — Opération atelier');
    assert.ok(await saisirChamp(s, 'Entrée caisse', '160000'));
    assert.ok(await cliquer(s, 'Mettre à jour'));
    await attendreTexte(s, 'Modifications enregistrées.');
    await s.exec(
      `[...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent).trim().startsWith('Retour'))?.click()`,
    );
    await s.attendre(() => cliquer(s, 'Clôture de caisse'), { quoi: 'le retour à la liste' });
    await attendreTexte(s, 'Journée à clôturer');
    assert.ok(await saisirChamp(s, 'Journée à clôturer', JOUR));
    await attendreTexte(s, 'CAI-ATLX-501 (modifiée) : modifiée après clôture');
    await apresRendu(s);
    await s.screenshot('bureau-cloture-modifiee.png');

    await s.attendre(() => cliquer(s, 'Rapport PDF'), { quoi: 'le bouton Rapport PDF' });
    const second = await rapportEnregistre(s, premier.chemin);
    assert.match(second.texte, /Opérations modifiées après clôture/);
    assert.match(ligne(second.texte, 'CAI-ATLX-501').join(' '), /155 000 FCFA 0 FCFA modifiée/);
    // The close keeps what was counted: the report's figures are those closed.
    assert.equal(ligne(second.texte, 'Espèces')[1], '155 000 FCFA');
  });
});
