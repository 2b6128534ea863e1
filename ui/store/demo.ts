// Demo data: the example records of each module (exemples.ts), written under fixed ids so that
// generating twice creates nothing new and erasing removes only records still marked as demo.
import { appliquerCalculs, type Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { type BaseTekvor, tableParNom } from './db';
import { horodatageMaintenant } from './horloge';
import { ACTION_EFFACEMENT_EXEMPLES, ACTION_GENERATION_EXEMPLES, ajouterEntreeJournal } from './journal';
import { exemplesDuModule } from './exemples';

/** The fixed id of a module's example at position n (from 1). */
export function idExemple(moduleId: string, n: number): string {
  return `ex-${moduleId}-${n}`;
}

/**
 * Writes every example record whose id is not stored yet (one edited since keeps its edits),
 * then journals the count, also when it is 0. Returns the number created. Demo records get no
 * journal entry of their own and leave tombstones alone.
 */
export async function genererExemples(db: BaseTekvor, utilisateur: string): Promise<number> {
  const moment = horodatageMaintenant();
  let crees = 0;
  for (const def of MODULES) {
    const table = tableParNom(db, def.table);
    const ids = exemplesDuModule(def.id).map((_, i) => idExemple(def.id, i + 1));
    crees += await db.transaction('rw', table, async () => {
      const stockes = await table.bulkGet(ids);
      const nouveaux: Enregistrement[] = [];
      exemplesDuModule(def.id).forEach((exemple, i) => {
        if (stockes[i] !== undefined) return;
        nouveaux.push({
          ...appliquerCalculs(def, exemple),
          id: ids[i],
          op_uuid: `op-${ids[i]}`,
          version_enregistrement: 1,
          cree_le: moment,
          modifie_le: moment,
          est_exemple: true,
          est_formation: false,
        });
      });
      await table.bulkPut(nouveaux);
      return nouveaux.length;
    });
  }
  await ajouterEntreeJournal(db, {
    utilisateur,
    action: ACTION_GENERATION_EXEMPLES,
    cible: 'tous_modules',
    details: `nb=${crees}`,
  });
  return crees;
}

/**
 * Deletes, in every module table, the records whose `est_exemple` is exactly true, then
 * journals the count, also when it is 0. Writes no tombstones. Returns the number deleted.
 */
export async function effacerExemples(db: BaseTekvor, utilisateur: string): Promise<number> {
  let effaces = 0;
  for (const def of MODULES) {
    const table = tableParNom(db, def.table);
    effaces += await db.transaction('rw', table, async () => {
      const ids = await table.filter((r) => r.est_exemple === true).primaryKeys();
      await table.bulkDelete(ids);
      return ids.length;
    });
  }
  await ajouterEntreeJournal(db, {
    utilisateur,
    action: ACTION_EFFACEMENT_EXEMPLES,
    cible: 'tous_modules',
    details: `nb=${effaces}`,
  });
  return effaces;
}
