import { describe, expect, it } from 'vitest';
import { lireEtatSauvegarde, noterEchecSauvegarde, noterSauvegardeReussie } from './etatSauvegarde';
import { nouvelleBase } from './outils-test';

describe('backup state', () => {
  it('keeps the last success through a failure, and a success ends the failure', async () => {
    const db = nouvelleBase();
    expect(await lireEtatSauvegarde(db)).toEqual({});
    await noterSauvegardeReussie(new Date('2026-12-10T08:00:00Z'), db);
    await noterEchecSauvegarde(new Date('2026-12-11T08:00:00Z'), 'Clé USB absente', db);
    expect(await lireEtatSauvegarde(db)).toEqual({
      derniereReussie: '2026-12-10T08:00:00.000Z',
      dernierEchec: { le: '2026-12-11T08:00:00.000Z', message: 'Clé USB absente' },
    });
    await noterSauvegardeReussie(new Date('2026-12-12T08:00:00Z'), db);
    expect(await lireEtatSauvegarde(db)).toEqual({ derniereReussie: '2026-12-12T08:00:00.000Z' });
  });

  it('reads a damaged row as no backup known', async () => {
    const db = nouvelleBase();
    await db.meta.put({ cle: 'etat_sauvegarde', valeur: { derniereReussie: 12, dernierEchec: 'x' } });
    expect(await lireEtatSauvegarde(db)).toEqual({});
  });
});
