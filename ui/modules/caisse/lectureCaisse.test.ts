// What the close screen reads: the day's operations by their date and the ones a close counted by
// id, so that an operation moved to another day or deleted since is still seen for what it is.
import { describe, expect, it } from 'vitest';
import { accesLocal } from '../../donnees/local';
import { nouvelleBase } from '../../store/outils-test';
import { enregistrerEnregistrement, supprimerEnregistrements } from '../../store/records';
import { lireCaisseDuJour } from './lectureCaisse';

describe('reading the cash book for a close', () => {
  it('reads the day and the counted operations wherever they went, and nothing else', async () => {
    const db = nouvelleBase();
    const ecrire = (id: string, date_operation: string) =>
      enregistrerEnregistrement(db, 'caisse_it', { id, date_operation, montant_entree: 1000 }, 'patron');
    await ecrire('du-jour', '28/11/2026');
    await ecrire('deplacee', '29/11/2026');
    await ecrire('supprimee', '28/11/2026');
    await ecrire('autre-jour', '27/11/2026');
    await supprimerEnregistrements(db, 'caisse_it', ['supprimee'], 'patron');
    const acces = accesLocal(db, { utilisateur: 'patron', formation: false });

    const lues = await lireCaisseDuJour(acces, '28/11/2026', ['du-jour', 'deplacee', 'supprimee']);
    expect(lues.map((o) => o.id).sort()).toEqual(['deplacee', 'du-jour']);
    expect((await lireCaisseDuJour(acces, '28/11/2026', [])).map((o) => o.id)).toEqual(['du-jour']);
    // Without reading by id, the whole book is filtered instead: the same answer.
    const sansIds = { ...acces, lireParIds: undefined };
    expect((await lireCaisseDuJour(sansIds, '28/11/2026', ['deplacee'])).map((o) => o.id).sort()).toEqual([
      'deplacee',
      'du-jour',
    ]);
    db.close();
  });
});
