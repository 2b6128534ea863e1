// Record counts of the home screen: every record of a module except training ones.
import { MODULES } from '../modules/definitions';
import { tableParNom, type BaseTekvor } from '../store/db';

export type Compteurs = Record<string, number>;

export const compteursVides = (): Compteurs => Object.fromEntries(MODULES.map((m) => [m.id, 0]));

export async function compterEnregistrements(db: BaseTekvor): Promise<Compteurs> {
  const compteurs = compteursVides();
  for (const m of MODULES) {
    compteurs[m.id] = await tableParNom(db, m.table)
      .filter((e) => e.est_formation !== true)
      .count();
  }
  return compteurs;
}

export const totalEnregistrements = (c: Compteurs) => Object.values(c).reduce((a, b) => a + b, 0);
