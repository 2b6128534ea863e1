import { describe, expect, it } from 'vitest';
import type { ChangementGroupe } from '../domain/groupe';
import type { BaseTekvor } from './db';
import { appliquerGroupe } from './groupes';
import { lireEntreesRecentes, verifierJournal } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { enregistrerEnregistrement, lireTombstones } from './records';

const TICKETS = 'interventions_it';
const CAISSE = 'caisse_it';
const STOCK = 'stocks_materiel';

/** A ticket at version 2 and a stock line, as a workshop's store holds them. */
async function magasin(): Promise<BaseTekvor> {
  const db = nouvelleBase();
  await enregistrerEnregistrement(db, TICKETS, { id: 'T-1', op_uuid: 'o1', statut: 'En cours' }, 'awa');
  await enregistrerEnregistrement(db, TICKETS, { id: 'T-1', op_uuid: 'o2', statut: 'Réparé' }, 'awa');
  await enregistrerEnregistrement(db, STOCK, { id: 'S-1', op_uuid: 'o3', quantite: 4 }, 'awa');
  return db;
}

/** What a failed group must leave exactly as it was. */
async function photo(db: BaseTekvor) {
  return {
    tickets: await db.table(TICKETS).toArray(),
    caisse: await db.table(CAISSE).toArray(),
    stock: await db.table(STOCK).toArray(),
    journal: await db.journal.count(),
    tombstones: await lireTombstones(db),
    meta: await db.meta.toArray(),
  };
}

/** A payment: the ticket marked paid, a cash-book line, the stock line used up. */
const paiement = (versionBase = 2): ChangementGroupe[] => [
  { type: 'upsert', table: TICKETS, record: { id: 'T-1', op_uuid: 'p1', statut: 'Payé' }, versionBase },
  { type: 'upsert', table: CAISSE, record: { id: 'C-1', op_uuid: 'p2', montant: 15000 } },
  { type: 'delete', table: STOCK, id: 'S-1' },
];

describe('a group of record changes', () => {
  horlogeParTest('2026-12-14T09:00:00.000Z', 1000);

  it('applies every change with its envelope, version and journal entry, in one chain', async () => {
    const db = await magasin();
    const resultat = await appliquerGroupe(db, paiement(), 'ben');
    expect(resultat.ok).toBe(true);
    if (!resultat.ok) return;
    expect(resultat.records[0]).toMatchObject({ statut: 'Payé', version_enregistrement: 3, op_uuid: 'p1' });
    expect(resultat.records[1]).toMatchObject({ montant: 15000, version_enregistrement: 1, op_uuid: 'p2' });
    expect(resultat.records[2]).toBeNull();
    expect(await db.table(TICKETS).get('T-1')).toMatchObject({ statut: 'Payé', version_enregistrement: 3 });
    expect(await db.table(CAISSE).get('C-1')).toBeDefined();
    expect(await db.table(STOCK).get('S-1')).toBeUndefined();
    expect((await lireTombstones(db)).map((t) => [t.table, t.id, t.deleted_by])).toEqual([
      [STOCK, 'S-1', 'ben'],
    ]);
    const recentes = (await lireEntreesRecentes(db, 3)).reverse();
    expect(recentes.map((e) => [e.utilisateur, e.cible])).toEqual([
      ['ben', `${TICKETS}:T-1`],
      ['ben', `${CAISSE}:C-1`],
      ['ben', STOCK],
    ]);
    expect((await verifierJournal(db)).intact).toBe(true);
  });

  it.each([
    ['a stale version on the first change', paiement(1), { table: TICKETS, id: 'T-1' }],
    [
      'a stale version on the last change, after the others were written',
      [...paiement().slice(1), { ...paiement()[0], versionBase: 1 }],
      { table: TICKETS, id: 'T-1' },
    ],
    [
      'a record that is not an object, after two writes',
      [
        ...paiement().slice(0, 2),
        { type: 'upsert', table: CAISSE, record: 'x' } as unknown as ChangementGroupe,
      ],
      undefined,
    ],
    [
      'a table that holds no module records',
      [
        ...paiement().slice(0, 2),
        { type: 'upsert', table: 'comptes', record: { id: 'x' } } as ChangementGroupe,
      ],
      undefined,
    ],
  ])('leaves every table as it was on %s', async (_cas, changements, conflit) => {
    const db = await magasin();
    const avant = await photo(db);
    const resultat = await appliquerGroupe(db, changements, 'ben', 'groupe-1');
    expect(resultat.ok).toBe(false);
    if (resultat.ok) return;
    expect(resultat.conflit).toEqual(conflit);
    expect(resultat.message).toMatch(
      conflit ? /^Conflit de version : la fiche T-1/ : /^Action non enregistrée/,
    );
    expect(resultat.message).toMatch(/rien n'a été (enregistré|modifié)/i);
    expect(await photo(db)).toEqual(avant);
  });

  it('applies a group handed over twice once, and answers the second time with its records', async () => {
    const db = await magasin();
    const premier = await appliquerGroupe(db, paiement(), 'ben', 'groupe-1');
    const journal = await db.journal.count();
    const tombstones = await lireTombstones(db);
    const second = await appliquerGroupe(db, paiement(), 'ben', 'groupe-1');
    expect(second).toEqual(premier);
    expect(await db.journal.count()).toBe(journal);
    expect(await lireTombstones(db)).toEqual(tombstones);
    expect((await db.table(TICKETS).get('T-1'))?.version_enregistrement).toBe(3);
  });
});
