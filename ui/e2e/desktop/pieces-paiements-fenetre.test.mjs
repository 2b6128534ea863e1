// Parts and payments in the real desktop window, then from a collaborator's phone: the owner fits
// a part on a ticket (the article's stock goes from 8 to 7) and receives its balance (the cash book
// gains the operation, the ticket owes nothing, the journal's chain verifies); a phone on the team
// server receives a payment, which reaches the owner as the ticket and the cash operation
// together, and a payment the owner got in first leaves neither record behind.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { fenetreDeSuite } from './harness.mjs';
import {
  apresRendu,
  attendreTexte,
  choisir,
  cliquer,
  creerProprietaire,
  saisir,
  saisirChamp,
  texte,
} from './actionsFenetre.mjs';
import {
  HOTE_EQUIPE,
  NOM_MODULE_TICKETS,
  lancerNavigateurTelephones,
  nouveauTelephone,
  ouvrirApresPersonnalisation,
  ouvrirTickets,
  validerEtPersonnaliser,
} from '../browser/telephone.mjs';
import { capture } from '../browser/outils.mjs';

const PIN = '305917';
const NOM_MODULE_STOCK = 'Stocks pièces PC (SSD, RAM, chargeurs), matériel réseau et câbles';

/** Every record of one table of the owner's store, read in the window. */
const tableChezLeProprietaire = (s, table) =>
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
    [table],
  );
const ticketDe = async (s, client) =>
  (await tableChezLeProprietaire(s, 'interventions_it')).find((t) => t.nom_client === client);
const paiementsDe = async (s, ticket) =>
  (await tableChezLeProprietaire(s, 'caisse_it')).filter((o) => o.ticket_id === ticket.id);

/** Opens a module from the side bar and waits for its heading. */
async function ouvrirModule(s, nom) {
  assert.ok(await cliquer(s, nom));
  await s.attendre(() => s.exec(`return document.querySelector('h1')?.textContent === arguments[0]`, [nom]), {
    quoi: nom,
  });
}

/** Fills the module's new-record form (fields by the start of their label) and saves it. */
async function creerFiche(s, objet, champs, choix = {}) {
  // The form of the previous record closes once the list is read again: wait for the list's button.
  await s.attendre(() => cliquer(s, `Ajouter ${objet}`), { quoi: `le bouton Ajouter ${objet}` });
  await attendreTexte(s, `Enregistrer — ${objet}`);
  for (const [libelle, valeur] of Object.entries(champs))
    assert.ok(await saisirChamp(s, libelle, valeur), libelle);
  for (const [libelle, valeur] of Object.entries(choix))
    assert.ok(await choisir(s, libelle, valeur), libelle);
  assert.ok(await cliquer(s, 'Enregistrer'));
  await attendreTexte(s, 'Enregistrement créé avec succès.');
}

/** Opens the record view of the list row holding `texteLigne`. */
async function ouvrirLigne(s, texteLigne) {
  await s.attendre(
    () =>
      s.exec(
        `const ligne = [...document.querySelectorAll('tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
         const bouton = ligne && [...ligne.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ouvrir');
         bouton?.click();
         return !!bouton;`,
        [texteLigne],
      ),
    { quoi: `la ligne ${texteLigne}` },
  );
  await attendreTexte(s, 'Pièces posées');
}

/** Presses the dialog's main button. */
const validerDialogue = (s) =>
  s.exec(`const b = document.querySelector('[role=dialog] .bouton.principal'); b?.click(); return !!b;`);

const ticket = (client, recu) => ({
  'Client / TPE': client,
  'Équipement / Modèle': 'Dell Latitude 5490',
  'Postes / Qté': '1',
  'Prix unitaire': '40000',
  'Montant reçu': String(recu),
});

describe(
  'pièces posées et paiements : la fenêtre du propriétaire et un téléphone',
  { timeout: 600_000 },
  () => {
    const s = fenetreDeSuite();
    let navigateur;

    before(async () => {
      navigateur = await lancerNavigateurTelephones();
    });
    after(async () => {
      await navigateur?.close();
    });

    it('fits a part (stock 8 → 7) and receives the balance, with the journal intact', async () => {
      assert.ok(await creerProprietaire(s, PIN));
      await ouvrirModule(s, NOM_MODULE_STOCK);
      await creerFiche(
        s,
        'Matériel IT',
        {
          'Pièce ou équipement': 'Barrette RAM 8 Go',
          'Qté en stock': '8',
          'Seuil alerte': '2',
          'Prix achat unit.': '12000',
        },
        { 'Famille IT': 'Mémoires RAM, Écrans & Claviers' },
      );
      await ouvrirModule(s, NOM_MODULE_TICKETS);
      await creerFiche(s, 'Ticket IT', ticket('Pharmacie du Plateau', 10000));
      await creerFiche(s, 'Ticket IT', ticket('Hôtel Olympic', 0));
      await creerFiche(s, 'Ticket IT', ticket('Cabinet Mavoungou', 0));

      await ouvrirLigne(s, 'Pharmacie du Plateau');
      assert.ok(await cliquer(s, 'Poser une pièce'));
      await attendreTexte(s, 'en stock : 8');
      assert.ok(await saisir(s, 'Rechercher un article (code ou nom)', 'ram'));
      await s.exec(`document.querySelector('.choix-article').click(); return true;`);
      assert.ok(await cliquer(s, 'Poser la pièce'));
      await attendreTexte(s, 'Il en reste 7 en stock.');
      const [article] = await tableChezLeProprietaire(s, 'stocks_materiel');
      assert.equal(article.stock_actuel, 7);
      await attendreTexte(s, 'Coût pièces');
      await s.attendre(async () => (await ticketDe(s, 'Pharmacie du Plateau')).pieces_posees?.length === 1, {
        quoi: 'la pièce sur le ticket',
      });

      assert.ok(await cliquer(s, 'Encaisser'));
      await attendreTexte(s, 'Solde à payer : 30 000 FCFA');
      assert.ok(await validerDialogue(s));
      await attendreTexte(s, '30 000 FCFA encaissés, inscrits au journal de caisse.');
      const regle = await ticketDe(s, 'Pharmacie du Plateau');
      assert.equal(regle.reste_a_payer, 0);
      assert.equal(regle.montant_verse, 40000);
      const [operation] = await paiementsDe(s, regle);
      assert.equal(operation.libelle_operation, `Ticket ${regle.numero_ticket}`);
      assert.equal(operation.montant_entree, 30000);
      assert.equal(operation.type_operation, 'Encaissement dépannage & réseau');
      await apresRendu(s);
      await s.screenshot('pieces-paiements-fiche.png');

      assert.ok(await cliquer(s, 'Audit'));
      await attendreTexte(s, "Journal d'audit chaîné (SHA-256)");
      assert.ok(await cliquer(s, "Vérifier l'intégrité SHA-256"));
      await attendreTexte(s, 'Chaîne SHA-256 intacte');
    });

    it("a phone's payment reaches the owner whole, or not at all when the owner was first", async () => {
      assert.ok(await cliquer(s, 'Équipe'));
      await attendreTexte(s, 'Partage Wi-Fi local multi-appareils');
      assert.ok(await saisir(s, 'Nom complet *', 'Grâce Mabiala'));
      assert.ok(await saisir(s, 'Identifiant *', 'grace'));
      assert.ok(await saisir(s, 'Mot de passe *', 'initial1'));
      assert.ok(await saisir(s, 'PIN (6 chiffres) *', '482615'));
      assert.ok(await choisir(s, 'Rôle', 'operateur'));
      assert.ok(await cliquer(s, 'Créer collaborateur & invitation 15 min'));
      await attendreTexte(s, 'Collaborateur créé (premier accès protégé). Invitation ');
      const code = (await texte(s)).match(/Invitation (\d{6})/)[1];
      assert.ok(await cliquer(s, 'Activer le partage et afficher le lien'));
      await attendreTexte(s, 'Actif · http://');
      // The phone reaches the team server on its own port, by the team's name.
      const port = new URL((await texte(s)).match(/Lien exact : (\S+)/)[1]).port;

      const telephone = await nouveauTelephone(navigateur);
      const { page } = telephone;
      await page.goto(`http://${HOTE_EQUIPE}:${port}/rejoindre-equipe?invite=${code}`);
      await page.getByRole('heading', { name: "Rejoindre l'équipe" }).waitFor();
      await validerEtPersonnaliser(page, {
        nom: 'Grâce Mabiala',
        initial: { motDePasse: 'initial1', pin: '482615' },
        personnel: { motDePasse: 'perso-2026', pin: '736251' },
      });
      await ouvrirApresPersonnalisation(page);
      await ouvrirTickets(page);

      // The phone receives the whole balance of one ticket.
      await page.getByText('Hôtel Olympic').first().click();
      const paiements = page.getByRole('region', { name: 'Paiements' });
      await paiements.getByRole('button', { name: 'Encaisser' }).click();
      const dialogue = page.getByRole('dialog', { name: 'Encaisser' });
      await dialogue.getByText('Solde à payer : 40 000 FCFA').waitFor();
      await capture(page, 'pieces-paiements-telephone-encaisser.png');
      await dialogue.getByRole('button', { name: 'Encaisser' }).click();
      await page.getByText('40 000 FCFA encaissés, inscrits au journal de caisse.').waitFor();
      const hotel = await s.attendre(
        async () => {
          const t = await ticketDe(s, 'Hôtel Olympic');
          return t.reste_a_payer === 0 && t;
        },
        { quoi: 'le ticket réglé chez le propriétaire' },
      );
      const [recu] = await paiementsDe(s, hotel);
      assert.equal(recu.montant_entree, 40000);
      assert.equal(recu.libelle_operation, `Ticket ${hotel.numero_ticket}`);

      // The phone opens a payment; the owner receives part of the same ticket first.
      await page
        .getByRole('button', { name: /Retour/ })
        .first()
        .click();
      await page.getByText('Cabinet Mavoungou').first().click();
      await paiements.getByRole('button', { name: 'Encaisser' }).click();
      await dialogue.getByText('Solde à payer : 40 000 FCFA').waitFor();

      await ouvrirModule(s, NOM_MODULE_TICKETS);
      await ouvrirLigne(s, 'Cabinet Mavoungou');
      assert.ok(await cliquer(s, 'Encaisser'));
      await attendreTexte(s, 'Solde à payer : 40 000 FCFA');
      assert.ok(await saisir(s, 'Montant encaissé (FCFA)', '15000'));
      assert.ok(await validerDialogue(s));
      await attendreTexte(s, '15 000 FCFA encaissés, inscrits au journal de caisse.');

      // The team server decides conflicts against its copy: wait until it holds the owner's payment.
      const apresProprietaire = await ticketDe(s, 'Cabinet Mavoungou');
      const jeton = await page.evaluate(() => sessionStorage.getItem('tekvor-wifi-secondary-token'));
      await s.attendre(
        async () => {
          const copie = await page.evaluate(async (j) => {
            const r = await fetch('/api/wifi/snapshot', { headers: { Authorization: `Bearer ${j}` } });
            return r.json();
          }, jeton);
          const t = copie.tables.interventions_it.find((x) => x.id === apresProprietaire.id);
          return t?.version_enregistrement === apresProprietaire.version_enregistrement;
        },
        { quoi: 'le paiement du propriétaire sur le serveur' },
      );

      // The phone's 40 000 no longer fits: refused on the phone's fresh copy, or by the version on
      // the owner's side, where the phone then takes the owner's version.
      await dialogue.getByRole('button', { name: 'Encaisser' }).click();
      const conflit = page.getByRole('button', { name: 'Prendre la version distante' });
      const refus = dialogue.getByRole('alert');
      await Promise.race([conflit.waitFor(), refus.waitFor()]);
      if (await conflit.isVisible()) await conflit.click();
      const cabinet = await ticketDe(s, 'Cabinet Mavoungou');
      assert.equal(cabinet.montant_verse, 15000);
      assert.equal(cabinet.reste_a_payer, 25000);
      const operations = await paiementsDe(s, cabinet);
      assert.deepEqual(
        operations.map((o) => o.montant_entree),
        [15000],
      );
      assert.deepEqual(telephone.erreurs, []);
      await telephone.contexte.close();
    });
  },
);
