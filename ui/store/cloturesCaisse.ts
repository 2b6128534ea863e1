// The till closes: each one saved whole with its journal entry in one transaction, so a power cut
// leaves either both or neither. A day closed again keeps every close; readers take the newest.
import type { ClotureCaisse } from '../domain/caisse/cloture';
import type { Enregistrement } from '../domain/definition';
import { type BaseTekvor, transactionEcriture } from './db';
import { ACTION_CLOTURE_CAISSE, ajouterDansTransaction } from './journal';
import { TABLE_CLOTURES_CAISSE, TABLE_JOURNAL } from './schema';

/** Saves a close and journals it: the day, the operations counted, the total écart. */
export function enregistrerCloture(
  db: BaseTekvor,
  cloture: ClotureCaisse,
  utilisateur: string,
): Promise<void> {
  return transactionEcriture(db, [TABLE_CLOTURES_CAISSE, TABLE_JOURNAL], async () => {
    await db.clotures_caisse.add(cloture as unknown as Enregistrement);
    await ajouterDansTransaction(db, {
      utilisateur,
      action: ACTION_CLOTURE_CAISSE,
      cible: `${TABLE_CLOTURES_CAISSE}:${cloture.id}`,
      details: `jour=${cloture.jour};operations=${cloture.operations.length};ecart=${cloture.totaux.ecart}`,
    });
  });
}

/** Every close of a day (JJ/MM/AAAA), newest first. */
export async function lireCloturesDuJour(db: BaseTekvor, jour: string): Promise<ClotureCaisse[]> {
  const lignes = (await db.clotures_caisse
    .where('jour')
    .equals(jour)
    .toArray()) as unknown as ClotureCaisse[];
  return lignes.sort((a, b) => (a.cree_le < b.cree_le ? 1 : a.cree_le > b.cree_le ? -1 : 0));
}
