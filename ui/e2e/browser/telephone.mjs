/* global document -- used inside page.waitForFunction, which runs in the page */
// A collaborator's phone in headless Chromium, shared by the suites that drive one: a phone-sized
// context on a team address that is not loopback (so the page is not a secure context), the join
// with an invitation and the first-access personalisation, and a new ticket in module 1.
import { chromium } from 'playwright-core';
import { pageSurveillee } from './outils.mjs';

/** The name the phones use for the team server; Chromium maps it to 127.0.0.1. */
export const HOTE_EQUIPE = 'tekvor-equipe.test';
export const NOM_MODULE_TICKETS = 'Tickets de dépannage PC, interventions réseau, ventes et règlements';

export const lancerNavigateurTelephones = () =>
  chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      `--host-resolver-rules=MAP ${HOTE_EQUIPE} 127.0.0.1`,
    ],
  });

/** A new 390 × 844 touch phone; page errors are collected in `erreurs`. */
export async function nouveauTelephone(navigateur) {
  const contexte = await navigateur.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const { page, erreurs } = await pageSurveillee(contexte);
  return { contexte, page, erreurs };
}

/** Validates the invitation already typed in, then replaces the initial secrets with personal ones. */
export async function validerEtPersonnaliser(page, { nom, initial, personnel }) {
  await page.getByRole('button', { name: "Valider le code d'invitation" }).click();
  await page.getByText(`Invitation validée pour ${nom}.`, { exact: false }).waitFor();
  await page.getByLabel('Mot de passe initial (remis par le Propriétaire) *').fill(initial.motDePasse);
  await page.getByLabel('Code PIN initial à 6 chiffres *').fill(initial.pin);
  await page.getByLabel('Nouveau mot de passe personnel (6+ car.) *').fill(personnel.motDePasse);
  await page.getByLabel('Confirmer le nouveau mot de passe *').fill(personnel.motDePasse);
  await page.getByLabel('Nouveau PIN (6 chiffres) *').fill(personnel.pin);
  await page.getByLabel('Confirmer le nouveau PIN *').fill(personnel.pin);
}

/** Sends the personalisation and waits for the home screen; returns the time it took. */
export async function ouvrirApresPersonnalisation(page) {
  const debut = Date.now();
  await page.getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" }).click();
  await page.getByRole('heading', { name: /^Tableau de bord/ }).waitFor({ timeout: 60_000 });
  return Date.now() - debut;
}

export async function ouvrirTickets(page) {
  await page
    .getByRole('button', { name: /^(Tickets|Tickets & Interventions)$/ })
    .first()
    .click();
  await page.getByRole('heading', { name: NOM_MODULE_TICKETS, level: 1 }).waitFor();
}

/** Fills a new ticket for `client`; `enregistrer: false` leaves the form open, unsaved. */
export async function nouveauTicket(page, client, { enregistrer = true } = {}) {
  await page.getByRole('button', { name: 'Ajouter Ticket IT' }).click();
  await page.getByLabel(/^Client \/ TPE/).fill(client);
  await page.getByLabel(/^Équipement \/ Modèle/).fill('PC portable HP 250 G8');
  await page.getByLabel(/^Postes \/ Qté/).fill('1');
  await page.getByLabel(/^Prix unitaire/).fill('25000');
  await page.getByLabel(/^Montant reçu/).fill('25000');
  if (enregistrer) await page.getByRole('button', { name: 'Enregistrer', exact: true }).last().click();
}

/** A write sent by hand with the page's session, past the interface; returns the HTTP status. */
export const ecritureALaMain = (page) =>
  page.evaluate(async () => {
    const r = await fetch('/api/wifi/mutate', {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        Authorization: `Bearer ${sessionStorage.getItem('tekvor-wifi-secondary-token')}`,
      },
      body: JSON.stringify({
        type: 'upsert',
        table: 'interventions_it',
        op_uuid: 'op-main',
        record: { id: 'X' },
      }),
    });
    return r.status;
  });

/**
 * Cuts the phone off from the team server, saves two tickets there (both wait in its queue), runs
 * `pendantLaCoupure` while they wait, then brings the link back and waits until the queue is empty
 * and the offline message is gone.
 */
export async function deuxSaisiesHorsLigne(page, pendantLaCoupure = async () => undefined) {
  await page.route('**/api/wifi/**', (route) => route.abort());
  await nouveauTicket(page, 'Pharmacie du Plateau');
  await page.getByText('Hors ligne : opération mise en brouillon local', { exact: false }).first().waitFor();
  await nouveauTicket(page, 'Hôtel Olympic');
  await page.getByText('2 opération(s) en attente', { exact: false }).waitFor();
  await pendantLaCoupure();
  await page.unroute('**/api/wifi/**');
  await page.getByText('Connecté au Wi-Fi équipe').waitFor({ timeout: 20_000 });
  await page.waitForFunction(() => !document.body.textContent.includes('opération(s) en attente'));
  // Nothing waits any more: the screen no longer says the work is kept offline.
  await page
    .getByText('Hors ligne : opération mise en brouillon local', { exact: false })
    .waitFor({ state: 'detached' });
}
