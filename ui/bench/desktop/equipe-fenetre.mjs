// Measurement (not a test): a collaborator's save reaching the owner's list in the real window,
// with a full store. The window holds `records` tickets and runs its team server; a Chromium
// phone joins and saves tickets one after another. For each: the time from the phone's click to
// the ticket in the owner's list (filtered by a search, so that reading the page stays cheap),
// the host commands of the pull cycle meanwhile (their time and the copy's size), and the
// longest gap between two painted frames of the window. At the end, the cost of handing the host
// a complete copy, and of handing it one changed row.
//   cd ui && node bench/desktop/equipe-fenetre.mjs [records=20000] [saves=3]
import { demarrerXvfb, ouvrirSession } from '../../e2e/desktop/harness.mjs';
import { cliquer, saisir, choisir, texte, creerProprietaire } from '../../e2e/desktop/actionsFenetre.mjs';
import {
  HOTE_EQUIPE,
  NOM_MODULE_TICKETS,
  lancerNavigateurTelephones,
  nouveauTelephone,
  nouveauTicket,
  ouvrirApresPersonnalisation,
  ouvrirTickets,
  validerEtPersonnaliser,
} from '../../e2e/browser/telephone.mjs';

const N = Number(process.argv[2] ?? 20_000);
const SAISIES = Number(process.argv[3] ?? 3);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const attendreTexte = (s, t, delai = 120_000) =>
  s.attendre(() => s.exec('return document.body.innerText.includes(arguments[0])', [t]), { delai, quoi: t });

/** Writes n tickets straight into the window's object store. */
const remplir = (s, n) =>
  s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const n = arguments[0];
     const demande = indexedDB.open('tekvor_com_tekvor_atelix');
     demande.onsuccess = () => {
       const t = demande.result.transaction('interventions_it', 'readwrite');
       const magasin = t.objectStore('interventions_it');
       const maintenant = new Date().toISOString();
       for (let i = 0; i < n; i += 1) {
         magasin.put({
           id: 'T-' + i, numero_ticket: 'INT-2026-' + String(i).padStart(5, '0'), date_depot: '15/12/2026',
           date_restitution: '16/12/2026', nom_client: 'Client ' + i, type_intervention: 'Dépannage PC portable / fixe',
           materiel_modele: 'PC portable HP 250 G8', quantite: 1, prix_unitaire: 25000, montant_total: 25000,
           montant_verse: 20000, reste_a_payer: 5000, mode_paiement: 'Espèces', statut: 'Diagnostic en cours',
           observations: 'Disque remplacé, Windows réinstallé, données sauvegardées sur clé USB du client',
           cree_le: maintenant, modifie_le: maintenant, version_enregistrement: 1, op_uuid: 'op-' + i,
           est_exemple: false, est_formation: false,
         });
       }
       t.oncomplete = () => { demande.result.close(); fini(true); };
       t.onerror = () => fini(String(t.error));
     };`,
    [n],
  );

// The longest gap between two painted frames of the window.
const ESPION = `
  window.__mesures = { pireImage: 0 };
  let derniere = performance.now();
  const image = (t) => {
    window.__mesures.pireImage = Math.max(window.__mesures.pireImage, t - derniere);
    derniere = t;
    requestAnimationFrame(image);
  };
  requestAnimationFrame(image);
  return true;`;

const xvfb = await demarrerXvfb();
const s = await ouvrirSession(xvfb.display);
const navigateur = await lancerNavigateurTelephones();
try {
  if (!(await creerProprietaire(s, '305917'))) throw new Error('Création du propriétaire impossible');
  const resultat = await remplir(s, N);
  if (resultat !== true) throw new Error(`Remplissage impossible : ${resultat}`);

  await cliquer(s, 'Équipe');
  await attendreTexte(s, 'Partage Wi-Fi local multi-appareils');
  await saisir(s, 'Nom complet *', 'Grâce Mabiala');
  await saisir(s, 'Identifiant *', 'grace');
  await saisir(s, 'Mot de passe *', 'initial1');
  await saisir(s, 'PIN (6 chiffres) *', '482615');
  await choisir(s, 'Rôle', 'operateur');
  await cliquer(s, 'Créer collaborateur & invitation 15 min');
  await attendreTexte(s, "Code d'invitation 15 minutes");
  const code = (await texte(s)).match(/Code d'invitation 15 minutes : (\d{6})/)[1];
  let debut = Date.now();
  await cliquer(s, 'Activer le partage Wi-Fi local');
  await attendreTexte(s, 'Actif · http://');
  console.log(
    `${N} tickets : partage activé (copie complète construite et remise à l'hôte) en ${Date.now() - debut} ms`,
  );

  const { page } = await nouveauTelephone(navigateur);
  await page.goto(`http://${HOTE_EQUIPE}:47820/rejoindre-equipe?invite=${code}`);
  await validerEtPersonnaliser(page, {
    nom: 'Grâce Mabiala',
    initial: { motDePasse: 'initial1', pin: '482615' },
    personnel: { motDePasse: 'perso-2026', pin: '736251' },
  });
  debut = Date.now();
  await ouvrirApresPersonnalisation(page);
  console.log(`téléphone : connexion et copie de ${N} tickets reçue en ${Date.now() - debut} ms`);
  await ouvrirTickets(page);

  await cliquer(s, NOM_MODULE_TICKETS);
  await s.attendre(() => s.exec('return document.querySelector("input[type=search]") !== null'), {
    quoi: 'la liste du propriétaire',
  });
  await s.exec(
    `const champ = document.querySelector('input[type=search]');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(champ, 'Banc');
     champ.dispatchEvent(new Event('input', { bubbles: true }));
     return true;`,
  );
  await s.exec(ESPION);

  const delais = [];
  for (let i = 1; i <= SAISIES; i += 1) {
    const client = `Banc ${i} Mpila`;
    await new Promise((r) => setTimeout(r, 2500));
    await s.exec('window.__mesures.pireImage = 0; return true;');
    await nouveauTicket(page, client, { enregistrer: false });
    debut = Date.now();
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).last().click();
    await s.attendre(
      () =>
        s.exec('return document.querySelector("main")?.innerText.includes(arguments[0]) ?? false', [client]),
      { delai: 60_000, pas: 25, quoi: client },
    );
    delais.push(Date.now() - debut);
    await new Promise((r) => setTimeout(r, 1500));
    const m = await s.exec('return window.__mesures');
    console.log(
      `saisie ${i} : liste du propriétaire en ${delais.at(-1)} ms ; plus longue image ${m.pireImage.toFixed(0)} ms`,
    );
  }
  console.log(`médiane téléphone → liste du propriétaire : ${median(delais)} ms (cible ≤ 500 ms)`);

  // The parts of one cycle, measured alone in the window: reading the whole table (what the list
  // does when it reads again), and handing the host a complete copy of the same size.
  const parts = await s.execAsync(
    `const fini = arguments[arguments.length - 1];
     const demande = indexedDB.open('tekvor_com_tekvor_atelix');
     demande.onsuccess = async () => {
       const base = demande.result;
       const lire = (nom) => new Promise((ok) => {
         const r = base.transaction(nom).objectStore(nom).getAll();
         r.onsuccess = () => ok(r.result);
       });
       let debut = performance.now();
       const tickets = await lire('interventions_it');
       const lecture = performance.now() - debut;
       const comptes = await lire('comptes');
       base.close();
       debut = performance.now();
       const texte = JSON.stringify({ app_nom: 'TEKVOR Atelix Pro', app_version: '1', identifiant_paquet: 'x',
         structure: {}, comptes, invitations: [], tombstones: [],
         tables: { interventions_it: tickets, catalogue_services: [], stocks_materiel: [], clients_parcs: [], caisse_it: [] } });
       const json = performance.now() - debut;
       const pousses = [];
       let pireImage = 0;
       let derniere = performance.now();
       let actif = true;
       const image = (t) => { pireImage = Math.max(pireImage, t - derniere); derniere = t; if (actif) requestAnimationFrame(image); };
       requestAnimationFrame(image);
       for (let i = 0; i < 3; i += 1) {
         debut = performance.now();
         await window.__TEKVOR_HOST__.invoke('maj_snapshot_wifi', { snapshotJson: texte });
         pousses.push(performance.now() - debut);
       }
       actif = false;
       // What a cycle hands over now: one changed row, over the complete copy just laid.
       const lignes = JSON.stringify({ structure: {}, comptes, invitations: [], tombstones: [],
         tables: { interventions_it: [{ ...tickets[7], observations: 'Ventilateur changé' }] }, supprimes: {} });
       const partielles = [];
       for (let i = 0; i < 3; i += 1) {
         debut = performance.now();
         await window.__TEKVOR_HOST__.invoke('maj_lignes_snapshot_wifi', { lignesJson: lignes });
         partielles.push(performance.now() - debut);
       }
       fini({ lecture, json, pousses, octets: texte.length, pireImage, partielles, octetsLignes: lignes.length });
     };`,
  );
  console.log(
    `lecture de la table entière : ${parts.lecture.toFixed(0)} ms ; JSON.stringify de la copie : ${parts.json.toFixed(0)} ms ; ` +
      `maj_snapshot_wifi (${(parts.octets / 1e6).toFixed(1)} Mo) : ${parts.pousses.map((x) => x.toFixed(0)).join(', ')} ms ; ` +
      `plus longue image pendant les remises : ${parts.pireImage.toFixed(0)} ms`,
  );
  console.log(
    `maj_lignes_snapshot_wifi (une ligne, ${parts.octetsLignes} octets) : ` +
      `${parts.partielles.map((x) => x.toFixed(0)).join(', ')} ms`,
  );
} finally {
  await navigateur.close();
  await s.close();
  xvfb.stop();
}
