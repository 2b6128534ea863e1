// What the close screen reads of the cash book: the operations dated that day (by the date index,
// not the whole book) and the ones the day's last close counted, by id, wherever they are now —
// enough to count the day and to find every change since its close.
import type { Enregistrement } from '../../domain/definition';
import { TABLE_CAISSE } from '../../domain/liens/paiements';
import type { AccesDonnees } from '../../donnees/acces';

export const CLE_DATE_OPERATION = 'date_operation';

export async function lireCaisseDuJour(
  acces: AccesDonnees,
  jour: string,
  idsComptes: readonly string[],
): Promise<Enregistrement[]> {
  const comptees = async (): Promise<Enregistrement[]> => {
    if (idsComptes.length === 0) return [];
    if (acces.lireParIds) return (await acces.lireParIds(TABLE_CAISSE, idsComptes)).trouves;
    const voulus = new Set(idsComptes);
    return (await acces.lire(TABLE_CAISSE)).filter((o) => voulus.has(String(o.id)));
  };
  const [duJour, deLaCloture] = await Promise.all([
    acces.lireLies(TABLE_CAISSE, CLE_DATE_OPERATION, jour),
    comptees(),
  ]);
  const parId = new Map<string, Enregistrement>();
  for (const o of [...duJour, ...deLaCloture]) parId.set(String(o.id), o);
  return [...parId.values()];
}
