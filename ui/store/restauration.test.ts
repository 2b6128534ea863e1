import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../domain/definition';
import { chiffrerSauvegarde, dechiffrerSauvegarde } from './chiffrement';
import type { BaseTekvor } from './db';
import { ajouterEntreeJournal, lireEntreesRecentes, verifierJournal } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { chargerProfil } from './profil';
import { enregistrerEnregistrement, lireTombstones, supprimerEnregistrements } from './records';
import { restaurerContenu } from './restauration';
import { construireContenuSauvegarde } from './sauvegarde';

const fiche = (id: string, extra: Enregistrement = {}): Enregistrement => ({
  id,
  op_uuid: `op-${id}`,
  version_enregistrement: 3,
  cree_le: '2025-01-01T00:00:00.000Z',
  modifie_le: '2025-02-01T00:00:00.000Z',
  est_exemple: false,
  est_formation: false,
  ...extra,
});

async function peupler(db: BaseTekvor) {
  await db.parametres.put({ cle: 'structure', valeur: { nomOrganisme: 'Atelier Mpila', devise: 'CDF' } });
  await db.comptes.put({ id: 'c1', identifiant: 'awa', role: 'proprietaire' });
  await enregistrerEnregistrement(db, 'interventions_it', { id: 'i1', nom_client: 'Ngoma' }, 'awa');
  await enregistrerEnregistrement(db, 'interventions_it', { id: 'i-form', nom_client: 'Élève' }, 'awa', true);
  await enregistrerEnregistrement(db, 'stocks_materiel', { id: 's1', designation: 'Disque' }, 'awa');
  await enregistrerEnregistrement(db, 'caisse_it', { id: 'k1', montant: 15000 }, 'awa');
  await supprimerEnregistrements(db, 'caisse_it', ['k1'], 'awa');
}

const ids = async (db: BaseTekvor, table: string) => (await db.table(table).toArray()).map((r) => r.id);

describe('backup contents', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z');

  it('holds the profile, every module table whole, training records included, the closes, and nothing else', async () => {
    const db = nouvelleBase();
    await peupler(db);
    const c = await construireContenuSauvegarde(db);
    expect(c.application).toBe('com.tekvor.atelix');
    expect(c.exporte_le).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(c.structure).toMatchObject({ nomOrganisme: 'Atelier Mpila', devise: 'CDF' });
    expect(Object.keys(c).sort()).toEqual(
      [
        'application',
        'caisse_it',
        'catalogue_services',
        'clients_parcs',
        'clotures_caisse',
        'exporte_le',
        'interventions_it',
        'stocks_materiel',
        'structure',
      ].sort(),
    );
    expect((c.interventions_it as Enregistrement[]).map((r) => r.id)).toEqual(['i-form', 'i1']);
    expect(c.caisse_it).toEqual([]);
    expect(c.clotures_caisse).toEqual([]);
  });
});

describe('restore', () => {
  horlogeParTest('2026-11-28T09:00:00.000Z');

  it('replaces the tables the file holds, keeps the others, and keeps accounts, journal and tombstones', async () => {
    const db = nouvelleBase();
    await peupler(db);
    const journalAvant = (await lireEntreesRecentes(db, 100)).length;
    const r = await restaurerContenu(
      db,
      {
        interventions_it: [],
        catalogue_services: [fiche('cat-1', { designation: 'Formatage' })],
        structure: { nomOrganisme: 'Restaurée' },
      },
      'awa',
    );
    expect(r).toMatchObject({
      tablesRestaurees: 2,
      lignesRestaurees: 1,
      structure: { nomOrganisme: 'Restaurée', devise: 'FCFA' },
    });
    expect(await ids(db, 'interventions_it')).toEqual([]);
    expect(await db.table('catalogue_services').get('cat-1')).toEqual(
      fiche('cat-1', { designation: 'Formatage' }),
    );
    expect(await ids(db, 'stocks_materiel')).toEqual(['s1']);
    expect((await chargerProfil(db)).nomOrganisme).toBe('Restaurée');
    expect(await db.comptes.count()).toBe(1);
    expect((await lireTombstones(db)).map((t) => t.id)).toEqual(['k1']);
    const journal = await lireEntreesRecentes(db, 100);
    expect(journal).toHaveLength(journalAvant + 1);
    expect(journal[0]).toMatchObject({
      utilisateur: 'awa',
      action: 'RESTAURATION_SAUVEGARDE',
      cible: 'base_locale',
      details: 'tables=2;lignes=1',
    });
    expect((await verifierJournal(db)).intact).toBe(true);
  });

  it('leaves a table alone when the file holds something other than a list, and the profile when none', async () => {
    const db = nouvelleBase();
    await peupler(db);
    const r = await restaurerContenu(db, { interventions_it: { i9: {} }, structure: 'texte' }, 'awa');
    expect(r).toEqual({ tablesRestaurees: 0, lignesRestaurees: 0 });
    expect(await ids(db, 'interventions_it')).toEqual(['i-form', 'i1']);
    expect((await chargerProfil(db)).nomOrganisme).toBe('Atelier Mpila');
  });

  it('is all or nothing: a record the store refuses leaves every table, the profile and the journal as they were', async () => {
    const db = nouvelleBase();
    await peupler(db);
    const journalAvant = (await lireEntreesRecentes(db, 100)).length;
    await expect(
      restaurerContenu(
        db,
        {
          interventions_it: [fiche('n1')],
          stocks_materiel: [fiche('n2'), { designation: 'sans id' }],
          structure: { nomOrganisme: 'X' },
        },
        'awa',
      ),
    ).rejects.toThrow();
    expect(await ids(db, 'interventions_it')).toEqual(['i-form', 'i1']);
    expect(await ids(db, 'stocks_materiel')).toEqual(['s1']);
    expect((await chargerProfil(db)).nomOrganisme).toBe('Atelier Mpila');
    expect(await lireEntreesRecentes(db, 100)).toHaveLength(journalAvant);
  });

  it.each([null, [], 'texte', 42])(
    'refuses contents that are not an object (%j) and changes nothing',
    async (contenu) => {
      const db = nouvelleBase();
      await peupler(db);
      await expect(restaurerContenu(db, contenu, 'awa')).rejects.toThrow();
      expect(await ids(db, 'interventions_it')).toEqual(['i-form', 'i1']);
    },
  );

  it('restores on another installation a backup made on this one, through the encrypted file', async () => {
    const source = nouvelleBase();
    await peupler(source);
    const env = await chiffrerSauvegarde(await construireContenuSauvegarde(source), 'phrase du lundi', 1000);
    const cible = nouvelleBase();
    await cible.comptes.put({ id: 'c9', identifiant: 'kofi', role: 'proprietaire' });
    await enregistrerEnregistrement(cible, 'clients_parcs', { id: 'cl1', nom_complet: 'Local' }, 'kofi');
    await enregistrerEnregistrement(cible, 'interventions_it', { id: 'loc1' }, 'kofi');
    await supprimerEnregistrements(cible, 'interventions_it', ['loc1'], 'kofi');
    await ajouterEntreeJournal(cible, { utilisateur: 'kofi', action: 'X', cible: 'y', details: '' });
    const journalAvant = await lireEntreesRecentes(cible, 100);

    const r = await restaurerContenu(cible, await dechiffrerSauvegarde(env, 'phrase du lundi'), 'kofi');

    expect(r.tablesRestaurees).toBe(5);
    expect(r.lignesRestaurees).toBe(3);
    for (const table of ['interventions_it', 'stocks_materiel', 'caisse_it', 'clients_parcs'])
      expect(await cible.table(table).toArray()).toEqual(await source.table(table).toArray());
    expect((await cible.comptes.toArray()).map((c) => c.identifiant)).toEqual(['kofi']);
    expect((await lireTombstones(cible)).map((t) => t.id)).toEqual(['loc1']);
    expect((await lireEntreesRecentes(cible, 100)).slice(1)).toEqual(journalAvant);
    expect((await chargerProfil(cible)).nomOrganisme).toBe('Atelier Mpila');
  });
});
