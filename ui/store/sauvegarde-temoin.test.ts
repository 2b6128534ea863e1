// A backup written by an earlier build, with a known passphrase: every later build must still
// open it and restore it, or existing users would lose their insurance.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { lireFichierSauvegarde } from './chiffrement';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { chargerProfil } from './profil';
import { restaurerContenu } from './restauration';

const TEMOIN = readFileSync(
  new URL('./fixtures/atlx-sauvegarde-1797242400000.tekvor.json', import.meta.url),
  'utf8',
);

describe('backup written by an earlier build', () => {
  horlogeParTest('2026-12-15T08:00:00.000Z');

  it('decrypts with its passphrase and restores its records and profile unchanged', async () => {
    const contenu = await lireFichierSauvegarde(TEMOIN, 'témoin 2026');
    expect(contenu).toMatchObject({
      application: 'com.tekvor.atelix',
      exporte_le: '2026-12-14T10:00:00.000Z',
    });
    const db = nouvelleBase();
    const r = await restaurerContenu(db, contenu, 'proprietaire');
    expect(r).toMatchObject({ tablesRestaurees: 5, lignesRestaurees: 2 });
    expect(await db.table('interventions_it').get('temoin-i1')).toEqual({
      id: 'temoin-i1',
      numero_ticket: 'TK-0001',
      nom_client: 'Élodie Ngoma',
      montant_total: 25000,
      op_uuid: expect.stringMatching(/^[0-9a-f-]{36}$/),
      version_enregistrement: 1,
      cree_le: '2026-12-14T10:00:00.000Z',
      modifie_le: '2026-12-14T10:00:00.000Z',
      est_formation: false,
    });
    expect((await db.table('clients_parcs').get('temoin-c1'))?.nom_complet).toBe('Société « Kintélé »');
    expect(await chargerProfil(db)).toMatchObject({ nomOrganisme: 'Atelier Témoin', devise: 'FCFA' });
  });

  it('refuses it with another passphrase', async () => {
    await expect(lireFichierSauvegarde(TEMOIN, 'témoin 2025')).rejects.toThrow('Sauvegarde illisible');
  });
});
