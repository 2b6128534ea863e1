import { describe, expect, it } from 'vitest';
import { MODULES } from '../domain/definitions';
import type { DefinitionModule } from '../domain/definition';
import { type BaseTemoin, lireTemoin } from './outils-test';
import { clesTableModule, declarationsTables, NOM_BASE, schemaDexie } from './schema';
import { ouvrirBase, tableParNom } from './db';

describe('store schema', () => {
  it('is named after the application identifier', () => {
    expect(NOM_BASE).toBe('tekvor_com_tekvor_atelix');
  });

  it('declares the five fixed tables, one table per module, then the later tables, keys in order', () => {
    const tables = declarationsTables(MODULES);
    expect(tables.map(([nom]) => nom)).toEqual([
      'comptes',
      'parametres',
      'journal',
      'meta',
      'formation',
      'interventions_it',
      'catalogue_services',
      'stocks_materiel',
      'clients_parcs',
      'caisse_it',
      'clotures_caisse',
    ]);
    const cles = Object.fromEntries(tables);
    expect(cles.comptes).toEqual(['id', 'identifiant', 'role', 'actif']);
    expect(cles.parametres).toEqual(['cle']);
    // The compound index keeps equal timestamps in append order; the listed indexes come first.
    expect(cles.journal).toEqual(['id', 'horodatage', 'action', 'cible', '[horodatage+ordre]']);
    expect(cles.meta).toEqual(['cle']);
    expect(cles.formation).toEqual(['id', 'apprenant_id', 'module_id', 'etat']);
    const envelope = ['id', 'cree_le', 'est_exemple', 'est_formation'];
    expect(cles.interventions_it).toEqual([
      ...envelope,
      'numero_ticket',
      'date_depot',
      'nom_client',
      'type_intervention',
      'client_id',
      'numero_serie',
      'ticket_origine',
      'statut',
      'reste_a_payer',
    ]);
    expect(cles.catalogue_services).toEqual([
      ...envelope,
      'code_service',
      'designation',
      'domaine_it',
      'duree_estimee',
    ]);
    expect(cles.stocks_materiel).toEqual([
      ...envelope,
      'code_article',
      'designation',
      'categorie',
      'stock_actuel',
      'seuil_alerte',
    ]);
    expect(cles.clients_parcs).toEqual([
      ...envelope,
      'code_client',
      'nom_complet',
      'type_client',
      'telephone',
    ]);
    expect(cles.caisse_it).toEqual([
      ...envelope,
      'numero_piece',
      'date_operation',
      'type_operation',
      'libelle_operation',
      'ticket_id',
    ]);
    expect(cles.clotures_caisse).toEqual(['id', 'jour', 'cree_le']);
  });

  it.each([1, 2])('still declares version %i exactly as the build that wrote its témoin did', (version) => {
    const temoin = JSON.parse(lireTemoin(`schema-v${version}/base.json`)) as BaseTemoin;
    expect(temoin.version_schema).toBe(version);
    const declaree = Object.fromEntries(
      declarationsTables(MODULES, version).map(([t, cles]) => [t, schemaDexie(cles)]),
    );
    expect(declaree).toEqual(temoin.schema);
  });

  it.each([
    {
      colonnes: ['id', 'cree_le', 'nom', 'nom'],
      attendu: ['id', 'cree_le', 'est_exemple', 'est_formation', 'nom'],
    },
    { colonnes: ['a'], attendu: ['id', 'cree_le', 'est_exemple', 'est_formation', 'a'] },
    {
      colonnes: ['', 'b', 'c', 'd', 'e'],
      attendu: ['id', 'cree_le', 'est_exemple', 'est_formation', 'b', 'c', 'd'],
    },
  ])('drops duplicate and empty index names: $colonnes', ({ colonnes, attendu }) => {
    expect(clesTableModule({ colonnes } as unknown as DefinitionModule)).toEqual(attendu);
  });

  it('opens with every table and keeps keys the schema does not know', async () => {
    const db = ouvrirBase('test-schema-' + Math.random());
    await db.open();
    expect(db.tables.map((t) => t.name).sort()).toHaveLength(11);
    const table = tableParNom(db, 'interventions_it');
    await table.put({ id: 'a', champ_libre: { x: 1 } });
    expect(await table.get('a')).toEqual({ id: 'a', champ_libre: { x: 1 } });
    expect(() => tableParNom(db, 'inconnue')).toThrow('Table inconnue : inconnue');
    db.close();
  });
});
