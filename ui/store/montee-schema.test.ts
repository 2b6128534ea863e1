// A database written by schema version 1 (the témoin, made with that version's code) opened by
// today's code: Dexie upgrades it in place, and nothing a user had may be lost or changed.
import { describe, expect, it } from 'vitest';
import { enregistrerCloture, lireCloturesDuJour } from './cloturesCaisse';
import { correspondFiltre } from '../domain/tableauDeBord/filtres';
import { lireComptes } from './comptes';
import { ouvrirBase, type BaseTekvor } from './db';
import { lireInvitations } from './equipe';
import { lireResultatsFormation } from './formation';
import { verifierJournal } from './journal';
import { type BaseTemoin, ecrireBaseTemoin, horlogeParTest, lireTemoin } from './outils-test';
import { chargerProfil } from './profil';
import { lireEnregistrementsFiltres } from './lectureFiltree';
import { enregistrerEnregistrement, lireTombstones } from './records';
import { VERSION_SCHEMA } from './schema';

const TEMOIN_V1 = JSON.parse(lireTemoin('schema-v1/base.json')) as BaseTemoin;
const TEMOIN_V2 = JSON.parse(lireTemoin('schema-v2/base.json')) as BaseTemoin;

async function ouvrirTemoinV1(): Promise<BaseTekvor> {
  const db = ouvrirBase(await ecrireBaseTemoin(TEMOIN_V1));
  await db.open();
  return db;
}

describe('a database of schema version 1 opened by today’s code', () => {
  horlogeParTest('2027-01-05T09:00:00.000Z');

  it('is upgraded with every row of every table unchanged', async () => {
    expect(TEMOIN_V1.version_schema).toBe(1);
    const db = await ouvrirTemoinV1();
    expect(db.verno).toBe(VERSION_SCHEMA);
    // Every table it had, and the ones later versions added, empty.
    expect(db.tables.map((t) => t.name).sort()).toEqual(
      [...Object.keys(TEMOIN_V1.tables), 'clotures_caisse'].sort(),
    );
    expect(await db.table('clotures_caisse').count()).toBe(0);
    for (const [table, lignes] of Object.entries(TEMOIN_V1.tables)) {
      expect(lignes.length, table).toBeGreaterThan(0);
      // Both in primary-key order: the dump was read that way.
      expect(await db.table(table).toArray(), table).toEqual(lignes);
    }
    db.close();
  });

  it('reads its journal, accounts, profile, tombstones, invitations and training results as before', async () => {
    const db = await ouvrirTemoinV1();
    expect(await verifierJournal(db)).toEqual({
      intact: true,
      total: TEMOIN_V1.tables.journal.length,
      anomalieIndex: null,
    });
    expect((await lireComptes(db)).map((c) => [c.identifiant, c.role, c.actif])).toEqual([
      ['aicha', 'operateur', true],
      ['patron', 'proprietaire', true],
    ]);
    expect(await chargerProfil(db)).toMatchObject({
      nomOrganisme: 'Atelier Témoin',
      villeSignature: 'Pointe-Noire',
    });
    expect(await lireTombstones(db)).toEqual([
      expect.objectContaining({ table: 'stocks_materiel', id: 'temoin-module3-2', deleted_by: 'patron' }),
    ]);
    expect((await lireInvitations(db)).map((i) => i.code)).toEqual(['482913']);
    expect(await lireResultatsFormation(db, 'Patrice Témoin')).toMatchObject({
      module1: { etat: 'reussi', reference: 'CERT-ATLX-MODULE1-0000' },
    });
    expect((await db.table('interventions_it').get('temoin-formation-1'))?.est_formation).toBe(true);
    // The chain goes on from the old entries.
    await enregistrerEnregistrement(
      db,
      'clients_parcs',
      { id: 'temoin-module4-1', telephone: '+242 06 000 00 00' },
      'patron',
    );
    expect(await verifierJournal(db)).toMatchObject({
      intact: true,
      total: TEMOIN_V1.tables.journal.length + 1,
    });
    db.close();
  });

  it('answers the linking indexes, for new records only', async () => {
    const db = await ouvrirTemoinV1();
    const ecrire = (table: string, valeurs: Record<string, unknown>) =>
      enregistrerEnregistrement(db, table, valeurs, 'patron');
    const ticket = await ecrire('interventions_it', {
      numero_ticket: 'TMN-INT-003',
      client_id: 'temoin-module4-1',
      numero_serie: 'PF3K9A21',
    });
    await ecrire('interventions_it', { id: 'temoin-module1-2', client_id: 'temoin-module4-1' });
    const operation = await ecrire('caisse_it', { numero_piece: 'TMN-CAI-003', ticket_id: ticket.id });
    const tickets = db.table('interventions_it');
    const parClient = await tickets.where('client_id').equals('temoin-module4-1').primaryKeys();
    expect(parClient.sort()).toEqual([ticket.id, 'temoin-module1-2'].sort());
    expect(await tickets.where('numero_serie').equals('PF3K9A21').primaryKeys()).toEqual([ticket.id]);
    expect(await db.table('caisse_it').where('ticket_id').equals(String(ticket.id)).primaryKeys()).toEqual([
      operation.id,
    ]);
    // Records without the key are valid and stay out of the index.
    expect(await tickets.where('client_id').above('').count()).toBe(2);
    expect(await tickets.count()).toBe(TEMOIN_V1.tables.interventions_it.length + 1);
    db.close();
  });
});

describe('a database of schema version 2 opened by today’s code', () => {
  horlogeParTest('2027-01-05T09:00:00.000Z');

  it('keeps every row of every table and its journal, and gains an empty table for the till closes', async () => {
    expect(TEMOIN_V2.version_schema).toBe(2);
    const db = ouvrirBase(await ecrireBaseTemoin(TEMOIN_V2));
    await db.open();
    expect(db.verno).toBe(VERSION_SCHEMA);
    for (const [table, lignes] of Object.entries(TEMOIN_V2.tables)) {
      expect(await db.table(table).toArray(), table).toEqual(lignes);
    }
    expect(db.tables.map((t) => t.name).sort()).toEqual(
      [...Object.keys(TEMOIN_V2.tables), 'clotures_caisse'].sort(),
    );
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: TEMOIN_V2.tables.journal.length });
    // A close saved after the upgrade is found by its day and chains on the old journal.
    const cloture = {
      id: 'cl-1',
      jour: '12/12/2026',
      cree_le: '2027-01-05T09:00:00.000Z',
      utilisateur: 'patron',
      operations: [],
      lignes: [],
      totaux: { entrees: 0, sorties: 0, attendu: 0, compte: 0, ecart: 0 },
    };
    await enregistrerCloture(db, cloture, 'patron');
    expect(await lireCloturesDuJour(db, '12/12/2026')).toEqual([cloture]);
    expect(await verifierJournal(db)).toMatchObject({
      intact: true,
      total: TEMOIN_V2.tables.journal.length + 1,
    });
    db.close();
  });

  // Rows as an import or a restore left them in a version-2 store: a balance kept as text.
  const ANCIENS = [
    { id: 'v2-texte', statut: 'Diagnostic en cours', reste_a_payer: '12500' },
    { id: 'v2-solde', statut: 'Restitué & Soldé (Garanti)', reste_a_payer: 0 },
  ];

  it('answers the status and balance indexes over the rows written before', async () => {
    expect(TEMOIN_V2.version_schema).toBe(2);
    const nom = await ecrireBaseTemoin({
      ...TEMOIN_V2,
      tables: { ...TEMOIN_V2.tables, interventions_it: [...TEMOIN_V2.tables.interventions_it, ...ANCIENS] },
    });
    const db = ouvrirBase(nom);
    await db.open();
    expect(db.verno).toBe(VERSION_SCHEMA);
    for (const [table, lignes] of Object.entries(TEMOIN_V2.tables)) {
      expect(await db.table(table).count(), table).toBe(
        lignes.length + (table === 'interventions_it' ? ANCIENS.length : 0),
      );
    }
    const tickets = db.table('interventions_it');
    expect(
      (await tickets.where('statut').equals('Prêt à récupérer / Solde dû').primaryKeys()).sort(),
    ).toEqual(['ex-module1-1', 'temoin-module1-1']);
    const dus = await lireEnregistrementsFiltres(db, 'interventions_it', [{ type: 'soldeDu' }], false);
    expect(dus.map((e) => [e.id, e.reste_a_payer]).sort()).toEqual([
      ['ex-module1-1', 40000],
      ['v2-texte', '12500'],
    ]);
    const bas = await lireEnregistrementsFiltres(db, 'stocks_materiel', [{ type: 'stockBas' }], false);
    const basEntiere = (await db.table('stocks_materiel').toArray()).filter(
      (a) => a.est_formation !== true && correspondFiltre({ type: 'stockBas' }, a),
    );
    expect(basEntiere.length).toBeGreaterThan(0);
    expect(bas.map((a) => a.id).sort()).toEqual(basEntiere.map((a) => a.id).sort());
    db.close();
  });
});
