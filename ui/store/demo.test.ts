import { describe, expect, it } from 'vitest';
import { MODULES } from '../domain/definitions';
import { lireEntreesRecentes, verifierJournal } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import {
  effacerExemples,
  enregistrerEnregistrement,
  genererExemples,
  lireTombstones,
  supprimerEnregistrements,
} from './records';
import type { BaseTekvor } from './db';

const journalDemo = async (db: BaseTekvor) =>
  (await lireEntreesRecentes(db, 1000))
    .reverse()
    .filter((e) => e.cible === 'tous_modules')
    .map((e) => [e.utilisateur, e.action, e.details]);

describe('demo data', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z', 1000);

  it('creates the fifteen examples once, under fixed ids, journaling each run', async () => {
    const db = nouvelleBase();
    expect(await genererExemples(db, 'awa')).toBe(15);
    expect(await genererExemples(db, 'awa')).toBe(0);
    expect(await journalDemo(db)).toEqual([
      ['awa', 'GENERATION_EXEMPLES', 'nb=15'],
      ['awa', 'GENERATION_EXEMPLES', 'nb=0'],
    ]);
    for (const m of MODULES) {
      expect(await db.table(m.table).toCollection().primaryKeys()).toEqual([
        `ex-${m.id}-1`,
        `ex-${m.id}-2`,
        `ex-${m.id}-3`,
      ]);
    }
    expect(await db.journal.count()).toBe(2);
    expect(await verifierJournal(db)).toMatchObject({ intact: true });
  });

  it('writes the envelope and the computed fields of each example', async () => {
    const db = nouvelleBase();
    await genererExemples(db, 'awa');
    const fiche = await db.table('interventions_it').get('ex-module1-1');
    expect(fiche).toMatchObject({
      numero_ticket: 'ATLX-INT-001',
      quantite: 4,
      prix_unitaire: 25000,
      montant_total: 100000,
      reste_a_payer: 40000,
      id: 'ex-module1-1',
      op_uuid: 'op-ex-module1-1',
      version_enregistrement: 1,
      cree_le: '2026-11-28T09:00:00.000Z',
      modifie_le: '2026-11-28T09:00:00.000Z',
      est_exemple: true,
      est_formation: false,
    });
  });

  it('recreates only a deleted example and leaves its tombstone', async () => {
    const db = nouvelleBase();
    await genererExemples(db, 'awa');
    await enregistrerEnregistrement(
      db,
      'interventions_it',
      { id: 'ex-module1-2', nom_client: 'Modifié' },
      'awa',
    );
    await supprimerEnregistrements(db, 'interventions_it', ['ex-module1-1'], 'awa');
    expect(await genererExemples(db, 'awa')).toBe(1);
    expect(await db.table('interventions_it').get('ex-module1-2')).toMatchObject({ nom_client: 'Modifié' });
    expect(await lireTombstones(db)).toMatchObject([{ table: 'interventions_it', id: 'ex-module1-1' }]);
  });

  it('erases only records still marked as demo, without tombstones', async () => {
    const db = nouvelleBase();
    await genererExemples(db, 'awa');
    // A demo record edited through the form has become a real record.
    await enregistrerEnregistrement(
      db,
      'interventions_it',
      { id: 'ex-module1-1', est_exemple: false },
      'awa',
    );
    await enregistrerEnregistrement(db, 'caisse_it', { id: 'formulaire', est_exemple: false }, 'awa');
    await db.table('caisse_it').put({ id: 'recu-sans-marque' });
    await db.table('caisse_it').put({ id: 'marque-texte', est_exemple: 'true' });
    expect(await effacerExemples(db, 'binta')).toBe(14);
    expect(await db.table('interventions_it').toCollection().primaryKeys()).toEqual(['ex-module1-1']);
    expect(await db.table('caisse_it').toCollection().primaryKeys()).toEqual([
      'formulaire',
      'marque-texte',
      'recu-sans-marque',
    ]);
    expect(await lireTombstones(db)).toEqual([]);
    expect(await effacerExemples(db, 'binta')).toBe(0);
    expect((await journalDemo(db)).slice(1)).toEqual([
      ['binta', 'EFFACEMENT_EXEMPLES', 'nb=14'],
      ['binta', 'EFFACEMENT_EXEMPLES', 'nb=0'],
    ]);
  });
});
