// Receipts and labels in the real desktop window, with the example records: a ticket's receipt is
// saved as a PDF at the paper width of the settings (80 mm, then 58 mm once Paramètres says so),
// holds the ticket number and its amounts, and its QR code reads back as the ticket number; the
// ticket's label carries a Code 128 and a QR code that both read back as the number.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { ARTEFACTS, fenetreDeSuite } from './harness.mjs';
import { apresRendu, attendreTexte, cliquer, creerProprietaire, texte } from './actionsFenetre.mjs';

const PIN = '305917';
const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const NUMERO = 'ATLX-INT-001';
// 4 × 25 000 on the example ticket, 60 000 received, 40 000 left to pay.
const MONTANTS = [/100\s000/, /60\s000/, /40\s000/];
const MM_EN_POINTS = 72 / 25.4;

/**
 * Every symbol zbarimg reads on the PDF's pages drawn at the thermal head's 203 dpi (the pictures
 * are kept under test-artefacts/recus-fenetre/ to be looked at).
 */
function symbolesLus(pdf, nom) {
  const dossier = join(ARTEFACTS, 'recus-fenetre');
  mkdirSync(dossier, { recursive: true });
  execFileSync('pdftoppm', ['-r', '203', '-png', pdf, join(dossier, nom)]);
  const lus = [];
  for (const image of readdirSync(dossier).filter((n) => n.startsWith(`${nom}-`) && n.endsWith('.png')))
    lus.push(
      ...execFileSync('zbarimg', ['--quiet', join(dossier, image)], { encoding: 'utf8' })
        .trim()
        .split('\n'),
    );
  return lus.sort();
}

/** The width of the PDF's first page, in millimetres. */
function largeurPageMm(pdf) {
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  const points = Number(/Page size:\s+([\d.]+) x/.exec(info)?.[1]);
  return points / MM_EN_POINTS;
}

/** The file the message line names once the save went through, under the product's folder. */
async function fichierEnregistre(s, debutMessage) {
  const ligne = await s.attendre(
    async () => {
      const t = await texte(s);
      return t.split('\n').find((l) => l.startsWith(debutMessage) && l.includes('.pdf'));
    },
    { delai: 30_000, quoi: debutMessage },
  );
  const chemin = /Fichier enregistré dans : (.+?\.pdf)/.exec(ligne)?.[1];
  assert.ok(chemin, ligne);
  assert.ok(chemin.startsWith(join(s.home, 'Documents', 'TEKVOR Atelix Pro')), chemin);
  assert.ok(existsSync(chemin), chemin);
  return chemin;
}

async function ouvrirFicheExemple(s) {
  assert.ok(await cliquer(s, NOM_MODULE));
  await s.attendre(
    () =>
      s.exec(
        `const ligne = [...document.querySelectorAll('tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
         const bouton = ligne && [...ligne.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ouvrir');
         bouton?.click();
         return !!bouton;`,
        [NUMERO],
      ),
    { quoi: `la ligne ${NUMERO}` },
  );
  await attendreTexte(s, `Fiche Ticket IT — ${NUMERO}`);
}

/** Saves the open ticket's receipt as a PDF and returns its path. */
async function pdfDuRecu(s, largeur) {
  assert.ok(await cliquer(s, 'Reçu'));
  await attendreTexte(s, `Papier de ${largeur} mm`);
  await apresRendu(s);
  await s.screenshot(`recus-dialogue-${largeur}.png`);
  assert.ok(await cliquer(s, 'PDF du reçu'));
  return fichierEnregistre(s, `Reçu ${largeur} mm — `);
}

function verifierRecu(pdf, largeur) {
  assert.ok(Math.abs(largeurPageMm(pdf) - largeur) < 0.5, `${largeurPageMm(pdf)} mm`);
  const contenu = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
  assert.ok(contenu.includes(NUMERO), contenu);
  for (const montant of MONTANTS) assert.match(contenu, montant);
  assert.deepEqual(symbolesLus(pdf, `recu-${largeur}mm`), [`QR-Code:${NUMERO}`]);
}

describe('reçus et étiquettes dans la fenêtre de bureau', { timeout: 240_000 }, () => {
  const s = fenetreDeSuite();

  it('saves the receipt PDF at 80 mm, then at 58 mm once the setting changes', async () => {
    assert.ok(await creerProprietaire(s, PIN));
    assert.ok(await cliquer(s, 'Charger des exemples (5 modules)'));
    await s.attendre(() => s.exec("return document.querySelector('.acces-rapide button') !== null"), {
      quoi: 'les accès rapides',
    });

    await ouvrirFicheExemple(s);
    verifierRecu(await pdfDuRecu(s, 80), 80);

    assert.ok(await cliquer(s, 'Paramètres'));
    await s.attendre(() => s.exec("return document.getElementById('reglages-recu') !== null"), {
      quoi: 'la section Reçus',
    });
    await s.exec(
      `const l = [...document.querySelectorAll('#reglages-recu label')].find((x) => x.textContent.trim() === '58 mm');
       l.querySelector('input').click();`,
    );
    await attendreTexte(s, 'Largeur du reçu enregistrée : 58 mm.');

    await ouvrirFicheExemple(s);
    verifierRecu(await pdfDuRecu(s, 58), 58);
  });

  it("saves the ticket's label, whose Code 128 and QR code read back as its number", async () => {
    assert.ok(await cliquer(s, 'Étiquette'));
    await attendreTexte(s, `Étiquette ${NUMERO}`);
    await apresRendu(s);
    await s.screenshot('recus-dialogue-etiquette.png');
    assert.ok(await cliquer(s, 'PDF des étiquettes'));
    const pdf = await fichierEnregistre(s, 'Étiquette');
    const largeur = largeurPageMm(pdf);
    assert.ok(Math.abs(largeur - 62) < 0.5, `${largeur} mm`);
    assert.deepEqual(symbolesLus(pdf, 'etiquette'), [`CODE-128:${NUMERO}`, `QR-Code:${NUMERO}`]);
    const contenu = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    assert.ok(contenu.includes(NUMERO), contenu);
  });
});
