/* global indexedDB -- used inside page.evaluate, which runs in the page */
// A shop that updates the application: its store, written by schema version 1, is opened by
// today's build in real Chromium IndexedDB. The workshop's records, its profile and its journal
// are there as before, and the store has the new indexes.
import { readFileSync } from 'node:fs';
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { serveurEtNavigateurDeSuite, pageSurveillee } from './outils.mjs';

const TEMOIN_V1 = JSON.parse(
  readFileSync(new URL('../../store/fixtures/schema-v1/base.json', import.meta.url), 'utf8'),
);
const NOM_BASE = 'tekvor_com_tekvor_atelix';
const MODULE1 = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';

/**
 * Writes the témoin's rows as schema version 1 laid them out (Dexie stores version n as 10 × n;
 * each declared key is an index of that name, `[a+b]` a compound one), then leaves the owner
 * signed in for the tab, as a reload after the update would.
 */
function ecrireBaseV1({ nom, temoin }) {
  return new Promise((resoudre, rejeter) => {
    const demande = indexedDB.open(nom, temoin.version_schema * 10);
    demande.onupgradeneeded = () => {
      for (const [table, schema] of Object.entries(temoin.schema)) {
        const [cle, ...index] = schema.split(',').map((c) => c.trim());
        const magasin = demande.result.createObjectStore(table, { keyPath: cle });
        for (const i of index) {
          const chemin = i.startsWith('[') ? i.slice(1, -1).split('+') : i;
          magasin.createIndex(i, chemin);
        }
      }
    };
    demande.onerror = () => rejeter(demande.error);
    demande.onsuccess = () => {
      const db = demande.result;
      const tx = db.transaction(Object.keys(temoin.tables), 'readwrite');
      for (const [table, lignes] of Object.entries(temoin.tables))
        for (const ligne of lignes) tx.objectStore(table).add(ligne);
      tx.oncomplete = () => {
        db.close();
        sessionStorage.setItem('tekvor-session-uid', 'temoin-proprietaire');
        resoudre();
      };
      tx.onerror = () => rejeter(tx.error);
    };
  });
}

function etatBase(nom) {
  return new Promise((resoudre, rejeter) => {
    const demande = indexedDB.open(nom);
    demande.onerror = () => rejeter(demande.error);
    demande.onsuccess = () => {
      const db = demande.result;
      const index = (t) => [...db.transaction(t).objectStore(t).indexNames].sort();
      resoudre({
        version: db.version,
        tables: [...db.objectStoreNames],
        tickets: index('interventions_it'),
        caisse: index('caisse_it'),
      });
      db.close();
    };
  });
}

describe('montée du schéma dans le navigateur', { timeout: 120_000 }, () => {
  const suite = serveurEtNavigateurDeSuite();

  it('opens a version-1 store with its records, profile and intact journal', async () => {
    const contexte = await suite.navigateur.newContext({ viewport: { width: 1200, height: 800 } });
    const { page, erreurs } = await pageSurveillee(contexte);
    // A blank page of the application's origin, so that the old store is written before any of
    // today's code opens it.
    await page.route(`${suite.serveur.url}avant-mise-a-jour`, (r) =>
      r.fulfill({ contentType: 'text/html', body: '<!doctype html><title>avant</title>' }),
    );
    await page.goto(`${suite.serveur.url}avant-mise-a-jour`);
    await page.evaluate(ecrireBaseV1, { nom: NOM_BASE, temoin: TEMOIN_V1 });

    await page.goto(suite.serveur.url);
    await page
      .getByRole('heading', { name: 'Tableau de bord — Atelier Témoin' })
      .waitFor({ timeout: 30_000 });
    const etat = await page.evaluate(etatBase, NOM_BASE);
    // Dexie's version 3, as IndexedDB counts it; the till closes' table came with it.
    assert.equal(etat.version, 30);
    assert.ok(etat.tables.includes('clotures_caisse'), etat.tables);
    for (const cle of ['client_id', 'numero_serie', 'statut', 'reste_a_payer'])
      assert.ok(etat.tickets.includes(cle), etat.tickets);
    assert.ok(etat.caisse.includes('ticket_id'), etat.caisse);

    const navigation = page.getByRole('navigation', { name: 'Navigation principale' });
    await navigation.getByRole('button', { name: MODULE1, exact: true }).click();
    await page.getByRole('heading', { name: MODULE1, level: 1 }).waitFor();
    for (const ticket of ['TMN-INT-001', 'TMN-INT-002', 'ATLX-INT-001'])
      await page.locator('.liste-bureau').getByText(ticket, { exact: true }).waitFor();

    await navigation.getByRole('button', { name: 'Audit', exact: true }).click();
    await page.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }).click();
    await page
      .getByRole('status')
      .getByText(`Chaîne SHA-256 intacte (${TEMOIN_V1.tables.journal.length} entrées).`)
      .waitFor();
    assert.deepEqual(erreurs, []);
    await contexte.close();
  });
});
