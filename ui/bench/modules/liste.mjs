/* global document, indexedDB, requestAnimationFrame, HTMLInputElement */
// Benchmark (not a test): the module screen with many records, in headless Chromium on the built
// interface (ui/dist). For 5,000 and 20,000 tickets: reading the table from IndexedDB, opening the
// module until its list is painted, one search keystroke until the list is painted again, one
// sort click; then a CSV export and import of 5,000 rows.
// Run: cd ui && npx vite build && node bench/modules/liste.mjs
import { lancerChromium, servirDist } from '../../e2e/browser/outils.mjs';

const NOM_MODULE = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';
const TAILLES = process.argv[2] ? process.argv.slice(2).map(Number) : [5000, 20000];
// The CSV round trip runs on the 5,000-record table only (and is skipped when that size is not asked).
const LIGNES_CSV = 5000;

async function premierDemarrage(page, url) {
  await page.goto(url);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('482615');
  await page.getByRole('button', { name: 'Configurer ma structure' }).click();
  await page.getByLabel('Nom de votre structure').fill('Atelier Mpila');
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.getByRole('heading', { name: 'Tableau de bord — Atelier Mpila' }).waitFor({ timeout: 30_000 });
}

/** Replaces the tickets table with n generated tickets, in one transaction. */
function semer(page, n) {
  return page.evaluate(
    (n) =>
      new Promise((ok, ko) => {
        const clients = [
          'Cabinet Mavoungou',
          'Pharmacie du Plateau',
          'École Saint-Joseph',
          'Cybercafé Moungali',
          'Hôtel Olympic',
          'Boulangerie Poto-Poto',
        ];
        const natures = [
          'Dépannage PC portable / fixe',
          'Installation Windows, Office & Antivirus',
          'Configuration Wi-Fi, LAN & Imprimante',
          'Upgrade SSD / RAM & Sauvegarde',
          'Vente PC, Accessoires & Matériel',
        ];
        const statuts = [
          'Diagnostic en cours',
          'En atelier / Attente pièce',
          'Prêt à récupérer / Solde dû',
          'Restitué & Soldé (Garanti)',
        ];
        const r = indexedDB.open('tekvor_com_tekvor_atelix');
        r.onerror = () => ko(r.error);
        r.onsuccess = () => {
          const t = r.result.transaction('interventions_it', 'readwrite');
          const table = t.objectStore('interventions_it');
          table.clear();
          for (let i = 0; i < n; i += 1) {
            const jour = String((i % 28) + 1).padStart(2, '0');
            const mois = String((i % 12) + 1).padStart(2, '0');
            const quantite = (i % 5) + 1;
            const prix = 5000 + (i % 40) * 1000;
            const verse = (i % 3) * 10000;
            const horodatage = new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString();
            table.put({
              id: `bench-${i}`,
              numero_ticket: `INT-2026-${String(i).padStart(5, '0')}`,
              date_depot: `${jour}/${mois}/2026`,
              date_restitution: `${jour}/${mois}/2026`,
              nom_client: `${clients[i % clients.length]} ${i}`,
              type_intervention: natures[i % natures.length],
              materiel_modele: `PC portable HP ProBook ${400 + (i % 90)} série ${i * 7919}`,
              quantite,
              prix_unitaire: prix,
              montant_total: quantite * prix,
              montant_verse: verse,
              reste_a_payer: Math.max(0, quantite * prix - verse),
              mode_paiement: 'Espèces',
              statut: statuts[i % statuts.length],
              observations: `Écran, clavier et batterie contrôlés ; garantie ${i % 12} mois.`,
              op_uuid: `op-${i}`,
              version_enregistrement: 1,
              cree_le: horodatage,
              modifie_le: horodatage,
              est_exemple: false,
              est_formation: false,
            });
          }
          t.oncomplete = () => {
            r.result.close();
            ok();
          };
          t.onerror = () => ko(t.error);
        };
      }),
    n,
  );
}

/** Time to read the whole table, as the screen does. */
function lireTable(page) {
  return page.evaluate(
    () =>
      new Promise((ok, ko) => {
        const r = indexedDB.open('tekvor_com_tekvor_atelix');
        r.onerror = () => ko(r.error);
        r.onsuccess = () => {
          const debut = performance.now();
          const q = r.result.transaction('interventions_it').objectStore('interventions_it').getAll();
          q.onsuccess = () => {
            const duree = performance.now() - debut;
            r.result.close();
            ok({ duree, nombre: q.result.length });
          };
        };
      }),
  );
}

/**
 * Runs an action in the page and returns { travail, peint }: the time the action itself took
 * (for a keystroke or a click, React filters, sorts and commits inside the event) and the time
 * until `fini()` holds and the next frame has been painted (a task queued from the next
 * animation frame runs after that frame's paint).
 */
const mesurerDansLaPage = (page, action, argument) =>
  page.evaluate(
    ({ action, argument }) =>
      new Promise((ok) => {
        const actions = {
          ouvrir: (nom) => {
            const bouton = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === nom);
            bouton.click();
            return () =>
              /\d+ éléments/.test(document.querySelector('.compteur')?.textContent ?? '') &&
              document.querySelector('.liste-bureau tbody tr:not(.espaceur)');
          },
          taper: (texte) => {
            const champ = document.querySelector('input[type="search"]');
            const regler = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
            regler.call(champ, champ.value + texte);
            // A keystroke is a discrete event: the list is filtered and committed before this returns.
            champ.dispatchEvent(new Event('input', { bubbles: true }));
            return () => true;
          },
          trier: (libelle) => {
            const bouton = [...document.querySelectorAll('.entete-tri')].find((b) =>
              b.textContent.startsWith(libelle),
            );
            const avant = bouton.textContent;
            bouton.click();
            return () =>
              [...document.querySelectorAll('.entete-tri')].some(
                (b) => b.textContent.startsWith(libelle) && b.textContent !== avant,
              );
          },
        };
        const debut = performance.now();
        const fini = actions[action](argument);
        const travail = performance.now() - debut;
        const attendre = () => {
          if (!fini()) return requestAnimationFrame(attendre);
          requestAnimationFrame(() => setTimeout(() => ok({ travail, peint: performance.now() - debut }), 0));
        };
        attendre();
      }),
    { action, argument },
  );

const mediane = (valeurs) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];
const ms = (v) => `${v.toFixed(1)} ms`;

const serveur = await servirDist();
const navigateur = await lancerChromium();
const resultats = [];
try {
  for (const n of TAILLES) {
    const contexte = await navigateur.newContext({
      viewport: { width: 1280, height: 800 },
      acceptDownloads: true,
    });
    const page = await contexte.newPage();
    page.on('crash', () => console.error(`page crashed (${n} records)`));
    page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
    await premierDemarrage(page, serveur.url);
    await semer(page, n);
    const lectures = [];
    for (let i = 0; i < 3; i += 1) lectures.push((await lireTable(page)).duree);
    console.error(`${n}: seeded, read ${mediane(lectures).toFixed(0)} ms`);
    const ouverture = (await mesurerDansLaPage(page, 'ouvrir', NOM_MODULE)).peint;
    console.error(`${n}: opened in ${ouverture.toFixed(0)} ms`);
    // Let the search texts warm up in the background, as they do while the user looks at the list.
    await page.waitForTimeout(1500);
    const frappes = [];
    for (const lettre of ['m', 'a', 'v']) frappes.push(await mesurerDansLaPage(page, 'taper', lettre));
    await page.getByRole('searchbox').fill('');
    await page.waitForTimeout(300);
    const tris = [];
    for (const libelle of ['Client / TPE', 'Total facture', 'Date dépôt'])
      tris.push(await mesurerDansLaPage(page, 'trier', libelle));
    const peints = (liste) => liste.map((m) => m.peint);
    const travaux = (liste) => liste.map((m) => m.travail);
    resultats.push({
      n,
      lecture: mediane(lectures),
      ouverture,
      frappe: mediane(peints(frappes)),
      frappes: peints(frappes),
      frappeTravail: mediane(travaux(frappes)),
      tri: mediane(peints(tris)),
      tris: peints(tris),
      triTravail: mediane(travaux(tris)),
    });

    if (n === LIGNES_CSV) {
      // Export the 5,000 displayed rows, then import them back (a new record and journal entry per row).
      const telechargement = page.waitForEvent('download');
      const debutExport = Date.now();
      await page.getByRole('button', { name: 'CSV', exact: true }).click();
      await page
        .getByText(`${LIGNES_CSV} ligne(s) CSV exportée(s).`, { exact: false })
        .waitFor({ timeout: 60_000 });
      const exportMs = Date.now() - debutExport;
      const chemin = await (await telechargement).path();
      const debutImport = Date.now();
      await page.getByTestId('fichier-csv').setInputFiles(chemin);
      await page
        .getByText(`${LIGNES_CSV} ligne(s) importée(s) depuis le fichier CSV.`)
        .waitFor({ timeout: 600_000 });
      const importMs = Date.now() - debutImport;
      resultats.push({ csv: true, exportMs, importMs });
    }
    await contexte.close();
  }
} finally {
  await navigateur.close();
  await serveur.close();
}

for (const r of resultats) {
  if (r.csv) {
    console.log(
      `CSV ${LIGNES_CSV} rows: export ${r.exportMs} ms, import ${r.importMs} ms (${(r.importMs / LIGNES_CSV).toFixed(2)} ms/row)`,
    );
    continue;
  }
  console.log(
    `${r.n} records: table read ${ms(r.lecture)}; module open to painted list ${ms(r.ouverture)} (${(r.ouverture / r.lecture).toFixed(2)}× read); ` +
      `keystroke to painted list ${ms(r.frappe)} [${r.frappes.map(ms).join(', ')}] (filter and commit ${ms(r.frappeTravail)}); ` +
      `sort click to painted list ${ms(r.tri)} [${r.tris.map(ms).join(', ')}] (sort and commit ${ms(r.triTravail)})`,
  );
}
