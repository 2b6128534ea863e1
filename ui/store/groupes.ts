// An action that changes several records (of one table or several) on this device: every change
// goes through the same rules as a single save or delete (`records.ts`: envelope, version,
// `op_uuid` replay check, tombstones, one journal entry each), all of them in ONE transaction over
// the tables touched, `journal` and `meta`. A version conflict or any failure leaves every table
// as it was. A group carrying its own `op_uuid` is remembered in `meta`, so that the same group
// handed over twice (a pull received again after a crash) is applied once.
import type { Enregistrement } from '../domain/definition';
import { messageErreur } from '../domain/erreurs';
import type { ChangementGroupe, CibleGroupe, ResultatGroupe } from '../domain/groupe';
import { type BaseTekvor, tableParNom, transactionEcriture } from './db';
import { ecrireEnregistrementsDansTransaction, supprimerDansTransaction } from './records';
import { META_GROUPES_APPLIQUES, TABLE_JOURNAL, TABLE_META } from './schema';

/** Group ids remembered; well beyond what a pull hands over. */
export const GROUPES_APPLIQUES_MAX = 2000;

/** A stored version read as a whole number from 1; anything else counts as 1. */
const versionLue = (v: unknown) => (typeof v === 'number' && Number.isInteger(v) && v >= 1 ? v : 1);

/** Thrown inside the transaction to undo the changes made before the stale one. */
class ConflitDansGroupe extends Error {
  constructor(readonly cible: CibleGroupe) {
    super(
      `Conflit de version : la fiche ${cible.id} (${cible.table}) a été modifiée ailleurs. ` +
        "Rien n'a été enregistré.",
    );
  }
}

const idDe = (c: ChangementGroupe) => (c.type === 'delete' ? c.id : String(c.record.id ?? ''));

async function lireGroupesAppliques(db: BaseTekvor): Promise<string[]> {
  const valeur = (await db.meta.get(META_GROUPES_APPLIQUES))?.valeur;
  return Array.isArray(valeur) ? valeur.filter((v): v is string => typeof v === 'string') : [];
}

/** The records of a group as they stand (a group applied before answers with them). */
async function etatActuel(db: BaseTekvor, changements: readonly ChangementGroupe[]) {
  const records: (Enregistrement | null)[] = [];
  for (const c of changements) {
    records.push(c.type === 'delete' ? null : ((await tableParNom(db, c.table).get(idDe(c))) ?? null));
  }
  return records;
}

/**
 * Applies the changes in order under `utilisateur`'s name, all or none. An upsert with
 * `versionBase` below the stored record's version refuses the whole group and names that record.
 * With `opUuidGroupe`, a group already applied is not applied again: its records are returned.
 * In training mode the records written are training records, as a single save makes them.
 */
export async function appliquerGroupe(
  db: BaseTekvor,
  changements: readonly ChangementGroupe[],
  utilisateur: string,
  opUuidGroupe?: string,
  formation = false,
): Promise<ResultatGroupe> {
  try {
    const tables = [...new Set(changements.map((c) => c.table))];
    // An unknown table is refused here, before the transaction names it.
    for (const t of tables) tableParNom(db, t);
    const records = await transactionEcriture(db, [...tables, TABLE_JOURNAL, TABLE_META], async () => {
      const appliques = opUuidGroupe ? await lireGroupesAppliques(db) : [];
      if (opUuidGroupe && appliques.includes(opUuidGroupe)) return etatActuel(db, changements);
      const faits: (Enregistrement | null)[] = [];
      for (const c of changements) {
        if (c.type === 'delete') {
          await supprimerDansTransaction(db, c.table, [c.id], utilisateur);
          faits.push(null);
          continue;
        }
        if (c.versionBase !== undefined) {
          const stocke = await tableParNom(db, c.table).get(idDe(c));
          if (stocke && c.versionBase < versionLue(stocke.version_enregistrement))
            throw new ConflitDansGroupe({ table: c.table, id: idDe(c) });
        }
        const [stocke] = await ecrireEnregistrementsDansTransaction(
          db,
          c.table,
          [c.record],
          utilisateur,
          formation,
        );
        faits.push(stocke);
      }
      if (opUuidGroupe) {
        await db.meta.put({
          cle: META_GROUPES_APPLIQUES,
          valeur: [...appliques, opUuidGroupe].slice(-GROUPES_APPLIQUES_MAX),
        });
      }
      return faits;
    });
    return { ok: true, records };
  } catch (e) {
    if (e instanceof ConflitDansGroupe) return { ok: false, message: e.message, conflit: e.cible };
    return { ok: false, message: `Action non enregistrée, rien n'a été modifié : ${messageErreur(e)}` };
  }
}
