// Training results in the `formation` table and the counts of training records per module.
// Results stay on this device: nothing here is part of backups, snapshots or sync packages.
import type { DefinitionModule } from '../domain/definition';
import {
  idResultat,
  normaliserResultat,
  resultatApresTentative,
  type ResultatFormation,
} from '../domain/formation';
import { tableParNom, transactionEcriture, type BaseTekvor } from './db';
import { horodatageMaintenant } from './horloge';
import { TABLE_FORMATION } from './schema';

/** The learner's results by module id; a module without a row is absent. */
export async function lireResultatsFormation(
  db: BaseTekvor,
  apprenant: string,
): Promise<Record<string, ResultatFormation>> {
  const lignes = await db.formation.where('apprenant_id').equals(apprenant).toArray();
  const resultats: Record<string, ResultatFormation> = {};
  for (const l of lignes) {
    const r = normaliserResultat(l);
    resultats[r.module_id] = r;
  }
  return resultats;
}

/**
 * Stores the outcome of one evaluation with `bonnes` right answers over the learner's previous
 * row, read and written in one transaction so two attempts never lose each other's best mark.
 */
export async function enregistrerTentative(
  db: BaseTekvor,
  apprenant: string,
  moduleId: string,
  bonnes: number,
): Promise<ResultatFormation> {
  return transactionEcriture(db, [TABLE_FORMATION], async () => {
    const ligne = await db.formation.get(idResultat(apprenant, moduleId));
    const precedent = ligne ? normaliserResultat(ligne) : undefined;
    const suivant = resultatApresTentative(
      precedent,
      apprenant,
      moduleId,
      bonnes,
      new Date(horodatageMaintenant()),
    );
    await db.formation.put({ ...suivant });
    return suivant;
  });
}

/** For each module, how many records of its table were written in training mode. */
export async function compterFichesFormation(
  db: BaseTekvor,
  modules: readonly DefinitionModule[],
): Promise<Record<string, number>> {
  const compteurs: Record<string, number> = {};
  for (const m of modules) {
    compteurs[m.id] = await tableParNom(db, m.table)
      .filter((e) => e.est_formation === true)
      .count();
  }
  return compteurs;
}
