// Automatic backups in the real desktop window: switched on in the settings with a folder of
// its own (a stand-in for a USB key), closing the window writes a backup file, the next start
// writes one without signing in, a start on a new day writes one again, and the file restores
// with the passphrase in a fresh profile.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { demarrerXvfb, ouvrirSession } from './harness.mjs';
import { apresRendu, attendreTexte, cliquer, creerProprietaire, saisir, texte } from './actionsFenetre.mjs';

const PIN = '305917';
const PHRASE = 'Mangue mûre à Pointe-Noire';
const MOTIF = /^atlx-sauvegarde-\d+\.tekvor\.json$/;

const fichiers = (dossier) =>
  readdirSync(dossier)
    .filter((n) => MOTIF.test(n))
    .sort();

/** The setting's start day moved to yesterday in the store itself: the next start is a new day. */
const reculerDernierJour = (s) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const ouverture = indexedDB.open('tekvor_com_tekvor_atelix');
     ouverture.onsuccess = () => {
       const db = ouverture.result;
       const t = db.transaction('meta', 'readwrite');
       const meta = t.objectStore('meta');
       const lecture = meta.get('sauvegarde_automatique');
       lecture.onsuccess = () => {
         const v = lecture.result;
         v.valeur.dernierJourDemarrage = '2000-01-01';
         meta.put(v);
       };
       t.oncomplete = () => { db.close(); fini(true); };
       t.onerror = () => fini(String(t.error));
     };
     ouverture.onerror = () => fini(String(ouverture.error));`,
  );

/** What the store says of the automatic backups (the setting's day, the last result). */
const etatStocke = (s) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const o = indexedDB.open('tekvor_com_tekvor_atelix');
     o.onsuccess = () => {
       const meta = o.result.transaction('meta').objectStore('meta');
       const r = meta.get('sauvegarde_automatique');
       const e = meta.get('etat_sauvegarde');
       e.onsuccess = () => fini({ jour: r.result?.valeur?.dernierJourDemarrage, etat: e.result?.valeur });
     };`,
  );

/**
 * Waits for a backup file that is not among `avant` and answers its name; on failure says what
 * the store holds. (Files of one day are kept one: the newest replaces the others.)
 */
async function attendreNouveauFichier(s, dossier, avant, quoi) {
  const nouveau = () => fichiers(dossier).find((n) => !avant.includes(n));
  try {
    await s.attendre(() => nouveau() !== undefined, { delai: 60_000, quoi });
    return nouveau();
  } catch (e) {
    throw new Error(
      `${e.message} ; fichiers : ${fichiers(dossier).join(', ')} ; ${JSON.stringify(await etatStocke(s))}`,
      { cause: e },
    );
  }
}

async function ouvrirParametres(s) {
  await s.attendre(() => cliquer(s, 'Paramètres'), { quoi: 'le bouton Paramètres' });
  await attendreTexte(s, 'Sauvegardes automatiques');
}

describe('sauvegardes automatiques dans la fenêtre de bureau', { timeout: 600_000 }, () => {
  let xvfb;
  const home = mkdtempSync(join(tmpdir(), 'tekvor-e2e-sauvegardes-'));
  const cle = join(home, 'Clé USB');
  mkdirSync(cle, { recursive: true });
  before(async () => {
    xvfb = await demarrerXvfb();
  });
  after(() => {
    xvfb?.stop();
    rmSync(home, { recursive: true, force: true, maxRetries: 30, retryDelay: 100 });
  });

  it('writes a file on closing and at the first start of a day, and it restores with the passphrase', async () => {
    const s1 = await ouvrirSession(xvfb.display, { home });
    try {
      assert.ok(await creerProprietaire(s1, PIN));
      assert.ok(await cliquer(s1, 'Charger des exemples (5 modules)'));
      await ouvrirParametres(s1);
      // The section has asked the host for its default folder.
      await s1.attendre(
        () => s1.exec(`return document.querySelector('input[placeholder$="Sauvegardes"]') !== null`),
        {
          quoi: 'le dossier par défaut',
        },
      );
      assert.ok(await saisir(s1, 'Dossier (vide : dossier par défaut)', cle));
      assert.ok(await cliquer(s1, 'Enregistrer le dossier'));
      await attendreTexte(s1, `Dossier des sauvegardes : ${cle}`);
      await s1.exec(
        `[...document.querySelectorAll('label')].find((l) => l.textContent.trim() === 'Activer les sauvegardes automatiques').querySelector('input').click()`,
      );
      await attendreTexte(s1, 'Confirmer la phrase secrète *');
      assert.ok(await saisir(s1, 'Phrase secrète *', PHRASE));
      assert.ok(await saisir(s1, 'Confirmer la phrase secrète *', PHRASE));
      assert.ok(await cliquer(s1, 'Activer'));
      await attendreTexte(s1, 'Sauvegardes automatiques activées');
      await s1.exec(`document.getElementById('reglages-sauvegardes-auto').scrollIntoView()`);
      await apresRendu(s1);
      await s1.screenshot('sauvegardes-auto-parametres.png');
      // The passphrase is kept nowhere in the store.
      const stocke = await s1.execAsync(
        `const fini = arguments[arguments.length - 1];
         const o = indexedDB.open('tekvor_com_tekvor_atelix');
         o.onsuccess = () => {
           const r = o.result.transaction('meta').objectStore('meta').get('sauvegarde_automatique');
           r.onsuccess = () => fini({ forme: r.result.valeur.cle.cle ? 'cle' : 'octets',
             texte: JSON.stringify(r.result.valeur, (k, v) => (v instanceof Uint8Array ? [...v] : v)) });
         };`,
      );
      assert.ok(!stocke.texte.includes(PHRASE));
      console.log(`clé gardée sous forme : ${stocke.forme}`);
      assert.deepEqual(fichiers(cle), []);

      await s1.fermerFenetre();
      await attendreNouveauFichier(s1, cle, [], 'la sauvegarde de fermeture');
    } finally {
      await s1.close();
    }

    // The first start since switching on: a file once the interface is up, without signing in.
    const avantS2 = fichiers(cle);
    const s2 = await ouvrirSession(xvfb.display, { home });
    try {
      await attendreNouveauFichier(s2, cle, avantS2, 'la sauvegarde du démarrage');
      await reculerDernierJour(s2);
      await s2.fermerFenetre();
      await attendreNouveauFichier(s2, cle, fichiers(cle), 'la sauvegarde de fermeture');
    } finally {
      await s2.close();
    }

    // A new day: the start writes again.
    const avant = fichiers(cle);
    const s3 = await ouvrirSession(xvfb.display, { home });
    let dernier;
    let contenu;
    try {
      dernier = await attendreNouveauFichier(s3, cle, avant, 'la sauvegarde du nouveau jour');
      // Read at once: closing this window writes the day's newer file, and the retention then
      // removes this one (one file a day is kept).
      contenu = readFileSync(join(cle, dernier), 'utf8');
      await attendreTexte(s3, 'Code PIN');
    } finally {
      await s3.close();
    }

    // A fresh profile restores the file with the passphrase through the ordinary restore.
    const s4 = await ouvrirSession(xvfb.display);
    try {
      assert.ok(await creerProprietaire(s4, PIN));
      await ouvrirParametres(s4);
      await s4.exec(
        `const choix = new DataTransfer();
         choix.items.add(new File([arguments[0]], arguments[1], { type: 'application/json' }));
         const entree = document.querySelector('input[aria-label="Fichier de sauvegarde"]');
         entree.files = choix.files;
         entree.dispatchEvent(new Event('change', { bubbles: true }));`,
        [contenu, dernier],
      );
      await attendreTexte(s4, 'Restaurer une sauvegarde chiffrée');
      assert.ok(await saisir(s4, 'Phrase secrète *', PHRASE));
      assert.ok(await cliquer(s4, 'Déchiffrer et restaurer'));
      await attendreTexte(s4, 'Sauvegarde restaurée : 5 module(s)');
      assert.match(await texte(s4), /Sauvegarde restaurée : 5 module\(s\), [1-9]\d* fiche\(s\)\./);
    } finally {
      await s4.close();
    }
  });
});
