// Makes the témoin files of the store's current schema version: a whole database dumped raw
// (every table, every row, and the Dexie schema that wrote them) and a sync package exported
// from it. They are made once per schema version, with that version's code, and kept: the
// upgrade tests load them to prove that later builds still read what users have on disk.
//
//   TEKVOR_FABRIQUER_TEMOINS=1 npx vitest run store/fabriquer-temoins.test.ts
//
// Skipped in ordinary runs: a témoin is a record of the past, never rewritten by today's code.
import { mkdirSync, writeFileSync } from 'node:fs';
import { describe, it } from 'vitest';
import type { Compte } from '../domain/compte';
import { MODULES } from '../domain/definitions';
import type { Invitation } from '../domain/invitation';
import { PROFIL_PAR_DEFAUT } from '../domain/profilStructure';
import { enregistrerProprietaire } from './comptes';
import { genererExemples } from './demo';
import { ajouterCollaborateur } from './equipe';
import { enregistrerTentative } from './formation';
import { horlogeReglee, reglerSources, retablirSourcesSysteme } from './horloge';
import { verifierJournal } from './journal';
import { nouvelleBase } from './outils-test';
import { enregistrerProfil } from './profil';
import { enregistrerEnregistrement, supprimerEnregistrements } from './records';
import { schemaDexie, declarationsTables } from './schema';
import { construirePaquet, nomFichierPaquet, textePaquet } from './synchro';

const MOMENT = '2026-12-14T10:00:00.000Z';

const compte = (id: string, identifiant: string, role: string, nom: string): Compte => ({
  id,
  identifiant,
  nom_affiche: nom.split(' ')[0],
  nom_complet: nom,
  role,
  sel_hex: '0123456789abcdef0123456789abcdef',
  pin_hash_hex: 'a'.repeat(64),
  actif: true,
  cree_le: MOMENT,
});

/** Two records a user typed in each module, keyed by table. */
const SAISIES: Record<string, Record<string, unknown>[]> = {
  interventions_it: [
    {
      numero_ticket: 'TMN-INT-001',
      date_depot: '10/12/2026',
      nom_client: 'Élodie Ngoma',
      quantite: 1,
      prix_unitaire: 25000,
      montant_verse: 10000,
      statut: 'Diagnostic en cours',
    },
    {
      numero_ticket: 'TMN-INT-002',
      date_depot: '11/12/2026',
      nom_client: 'Société « Kintélé »',
      quantite: 2,
      prix_unitaire: 15000,
      montant_verse: 30000,
    },
  ],
  catalogue_services: [
    { code_service: 'TMN-SRV-01', designation: 'Réinstallation système', prix_unitaire: 20000 },
    { code_service: 'TMN-SRV-02', designation: 'Câblage réseau (par poste)', prix_unitaire: 7500 },
  ],
  stocks_materiel: [
    { code_article: 'TMN-ART-01', designation: 'SSD 512 Go', stock_actuel: 4, prix_unitaire: 38000 },
    { code_article: 'TMN-ART-02', designation: 'Barrette RAM 8 Go', stock_actuel: 0, prix_unitaire: 21000 },
  ],
  clients_parcs: [
    { code_client: 'TMN-CLI-01', nom_complet: 'Société « Kintélé »', telephone: '+242 06 123 45 67' },
    { code_client: 'TMN-CLI-02', nom_complet: 'Élodie Ngoma', telephone: '+242 05 765 43 21' },
  ],
  caisse_it: [
    {
      numero_piece: 'TMN-CAI-001',
      date_operation: '11/12/2026',
      type_operation: 'Encaissement dépannage & réseau',
      libelle_operation: 'Acompte TMN-INT-001',
      montant_entree: 10000,
      montant_sortie: 0,
    },
    {
      numero_piece: 'TMN-CAI-002',
      date_operation: '12/12/2026',
      type_operation: 'Achat pièces PC, SSD & matériel réseau',
      libelle_operation: 'Achat câbles',
      montant_entree: 0,
      montant_sortie: 6000,
    },
  ],
};

describe.skipIf(!process.env.TEKVOR_FABRIQUER_TEMOINS)('témoin files of the current schema', () => {
  it('writes the raw database and a sync package made from it', async () => {
    reglerSources({ maintenant: horlogeReglee(MOMENT, 1000) });
    try {
      const db = nouvelleBase();
      const proprietaire = compte('temoin-proprietaire', 'patron', 'proprietaire', 'Patrice Témoin');
      await enregistrerProprietaire(db, proprietaire, {
        ...PROFIL_PAR_DEFAUT,
        nomOrganisme: 'Atelier Témoin',
      });
      await enregistrerProfil(
        db,
        { ...PROFIL_PAR_DEFAUT, nomOrganisme: 'Atelier Témoin', villeSignature: 'Pointe-Noire' },
        'patron',
      );
      const invitation: Invitation = {
        code: '482913',
        collaborateur_id: 'temoin-collab',
        identifiant: 'aicha',
        nom_complet: 'Aïcha Témoin',
        telephone_whatsapp: '242061234567',
        lien_local: 'http://192.168.1.10:8787/rejoindre-equipe',
        cree_le: MOMENT,
        expire_le: '2026-12-14T10:15:00.000Z',
        expire_le_ms: Date.parse('2026-12-14T10:15:00.000Z'),
        statut: 'active',
      };
      await ajouterCollaborateur(
        db,
        compte('temoin-collab', 'aicha', 'operateur', 'Aïcha Témoin'),
        [invitation],
        'patron',
      );
      await genererExemples(db, 'patron');
      for (const m of MODULES) {
        for (const [n, valeurs] of SAISIES[m.table].entries())
          await enregistrerEnregistrement(
            db,
            m.table,
            { id: `temoin-${m.id}-${n + 1}`, ...valeurs },
            'patron',
          );
      }
      await enregistrerEnregistrement(
        db,
        'interventions_it',
        { id: 'temoin-module1-1', statut: 'Prêt à récupérer / Solde dû' },
        'aicha',
      );
      await supprimerEnregistrements(db, 'stocks_materiel', ['temoin-module3-2'], 'patron');
      await enregistrerEnregistrement(
        db,
        'interventions_it',
        { id: 'temoin-formation-1', numero_ticket: 'ESSAI-1', nom_client: 'Client fictif' },
        'patron',
        true,
      );
      await enregistrerTentative(db, 'Patrice Témoin', 'module1', 4);
      if (!(await verifierJournal(db)).intact) throw new Error('Journal du témoin rompu.');

      const schema = Object.fromEntries(
        declarationsTables(MODULES).map(([t, cles]) => [t, schemaDexie(cles)]),
      );
      const tables: Record<string, unknown[]> = {};
      for (const t of db.tables) tables[t.name] = await t.toArray();
      // One folder per schema version, never written over: a témoin records what that
      // version wrote.
      const dossier = new URL(`./fixtures/schema-v${db.verno}/`, import.meta.url);
      mkdirSync(dossier, { recursive: true });
      const ecrire = (nom: string, texte: string) =>
        writeFileSync(new URL(nom, dossier), texte + '\n', { flag: 'wx' });
      const base = { version_schema: db.verno, fabrique_le: MOMENT, schema, tables };
      ecrire('base.json', JSON.stringify(base, null, 2));
      const paquet = await construirePaquet(db, 'Poste témoin');
      ecrire(nomFichierPaquet(Date.parse(paquet.genere_le)), textePaquet(paquet));
      db.close();
    } finally {
      retablirSourcesSysteme();
    }
  });
});
