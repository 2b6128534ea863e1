import { describe, expect, it } from 'vitest';
import type { ClotureCaisse } from '../domain/caisse/cloture';
import { preparerCloture } from '../domain/caisse/preparation';
import { lireCloturesDuJour, enregistrerCloture } from './cloturesCaisse';
import { ACTION_CLOTURE_CAISSE, lireEntreesRecentes, verifierJournal } from './journal';
import { horlogeParTest, nouvelleBase } from './outils-test';
import { enregistrerEnregistrement } from './records';
import { restaurerContenu } from './restauration';
import { construireContenuSauvegarde } from './sauvegarde';

const JOUR = '28/11/2026';

function cloture(id: string, cree_le: string, especes: number): ClotureCaisse {
  const r = preparerCloture({
    id,
    jour: JOUR,
    maintenant: cree_le,
    utilisateur: 'patron',
    operations: [
      {
        id: 'o1',
        date_operation: JOUR,
        mode_paiement: 'Espèces',
        montant_entree: 20000,
        version_enregistrement: 2,
      },
    ],
    comptes: { Espèces: especes },
  });
  if (!r.ok) throw new Error(r.message);
  return r.cloture;
}

describe('saving a till close', () => {
  horlogeParTest('2026-11-28T18:00:00.000Z');

  it('keeps the close whole with a journal entry that chains', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'caisse_it', { numero_piece: 'CAI-1' }, 'patron');
    const c = cloture('c1', '2026-11-28T18:00:00.000Z', 19500);
    await enregistrerCloture(db, c, 'patron');
    expect(await lireCloturesDuJour(db, JOUR)).toEqual([c]);
    const [entree] = await lireEntreesRecentes(db, 1);
    expect(entree).toMatchObject({
      utilisateur: 'patron',
      action: ACTION_CLOTURE_CAISSE,
      cible: 'clotures_caisse:c1',
      details: `jour=${JOUR};operations=1;ecart=-500`,
    });
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: 2 });
  });

  it('keeps both closes of a day closed twice, newest first, and no other day’s', async () => {
    const db = nouvelleBase();
    await enregistrerCloture(db, cloture('c1', '2026-11-28T18:00:00.000Z', 20000), 'patron');
    await enregistrerCloture(db, cloture('c2', '2026-11-28T19:30:00.000Z', 19000), 'patron');
    expect((await lireCloturesDuJour(db, JOUR)).map((c) => c.id)).toEqual(['c2', 'c1']);
    expect(await lireCloturesDuJour(db, '29/11/2026')).toEqual([]);
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: 2 });
  });

  it('refuses a second close under the same id and journals nothing for it', async () => {
    const db = nouvelleBase();
    await enregistrerCloture(db, cloture('c1', '2026-11-28T18:00:00.000Z', 20000), 'patron');
    await expect(
      enregistrerCloture(db, cloture('c1', '2026-11-28T19:00:00.000Z', 1), 'patron'),
    ).rejects.toThrow();
    expect(await lireCloturesDuJour(db, JOUR)).toHaveLength(1);
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: 1 });
  });
});

describe('till closes in backups', () => {
  horlogeParTest('2026-11-29T08:00:00.000Z');

  it('travel with the backup and come back on restore', async () => {
    const source = nouvelleBase();
    const c1 = cloture('c1', '2026-11-28T18:00:00.000Z', 20000);
    const c2 = cloture('c2', '2026-11-28T19:00:00.000Z', 18000);
    await enregistrerCloture(source, c1, 'patron');
    await enregistrerCloture(source, c2, 'patron');
    // As the file carries it: plain JSON inside the envelope.
    const contenu = JSON.parse(JSON.stringify(await construireContenuSauvegarde(source))) as Record<
      string,
      unknown
    >;
    expect(contenu.clotures_caisse).toHaveLength(2);

    const cible = nouvelleBase();
    await enregistrerCloture(cible, cloture('autre', '2026-11-28T17:00:00.000Z', 1), 'patron');
    const r = await restaurerContenu(cible, contenu, 'patron');
    expect(r.cloturesRestaurees).toBe(2);
    expect(await lireCloturesDuJour(cible, JOUR)).toEqual([c2, c1]);
    expect(await verifierJournal(cible)).toMatchObject({ intact: true });
  });

  it('are left as they are by a file that has none', async () => {
    const db = nouvelleBase();
    const c = cloture('c1', '2026-11-28T18:00:00.000Z', 20000);
    await enregistrerCloture(db, c, 'patron');
    const r = await restaurerContenu(db, { caisse_it: [{ id: 'o9', numero_piece: 'CAI-9' }] }, 'patron');
    expect(r).not.toHaveProperty('cloturesRestaurees');
    expect(await lireCloturesDuJour(db, JOUR)).toEqual([c]);
    const [entree] = await lireEntreesRecentes(db, 1);
    expect(entree.details).toBe('tables=1;lignes=1');
  });
});
