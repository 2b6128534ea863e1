// Benchmark page for the local store, loaded in headless Chromium by run.mjs. It measures, on
// the browser's real object store: walking a long journal with and without hashing, and
// saving records through the record operations against bare read-write transactions that do
// the same reads and writes without the bookkeeping.
import type { Enregistrement } from '../../domain/definition';
import { type BaseTekvor, ouvrirBase } from '../../store/db';
import {
  empreinteEntree,
  type EntreeJournal,
  HASH_GENESE,
  parcourirJournal,
  verifierJournal,
} from '../../store/journal';
import { enregistrerEnregistrement } from '../../store/records';
import { META_TOMBSTONES } from '../../store/schema';
import { exemplesDuModule } from '../../store/exemples';

const TABLE = 'interventions_it';
const EXEMPLE = exemplesDuModule('module1')[0];

const mediane = (valeurs: number[]) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];

async function chronometrer(travail: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await travail();
  return performance.now() - debut;
}

/** Writes a valid chain of n entries shaped like those a busy workshop leaves. */
async function remplirJournal(db: BaseTekvor, n: number): Promise<number> {
  let precedent = HASH_GENESE;
  let octets = 0;
  const debut = Date.parse('2026-01-01T00:00:00.000Z');
  const encodeur = new TextEncoder();
  for (let lot = 0; lot < n; lot += 10_000) {
    const entrees: EntreeJournal[] = [];
    for (let i = lot; i < Math.min(n, lot + 10_000); i++) {
      const horodatage = new Date(debut + i * 997).toISOString();
      const cible = `${TABLE}:${crypto.randomUUID()}`;
      const details = `version=${1 + (i % 7)}`;
      const action = i % 3 ? 'MODIFICATION' : 'CREATION';
      const hash = empreinteEntree(precedent, horodatage, 'proprietaire', action, cible, details);
      octets += encodeur.encode(
        `${precedent}|${horodatage}|proprietaire|${action}|${cible}|${details}`,
      ).length;
      entrees.push({
        id: crypto.randomUUID(),
        horodatage,
        utilisateur: 'proprietaire',
        action,
        cible,
        details,
        hash_precedent: precedent,
        hash_courant: hash,
        ordre: i + 1,
      });
      precedent = hash;
    }
    await db.journal.bulkAdd(entrees as unknown as Enregistrement[]);
  }
  return octets / n;
}

/** The same batched walk straight on the object store, to see what the wrapper costs. */
function lectureBrute(db: BaseTekvor): Promise<number> {
  const idb = db.backendDB();
  return new Promise((ok, echec) => {
    let vues = 0;
    const lot = (apres: IDBValidKey | null) => {
      const tx = idb.transaction('journal', 'readonly');
      const requete = tx
        .objectStore('journal')
        .index('[horodatage+ordre]')
        .getAll(apres === null ? null : IDBKeyRange.lowerBound(apres, true), 4000);
      requete.onsuccess = () => {
        const entrees = requete.result as EntreeJournal[];
        vues += entrees.length;
        if (entrees.length < 4000) return ok(vues);
        const d = entrees[entrees.length - 1];
        lot([d.horodatage, d.ordre]);
      };
      requete.onerror = () => echec(requete.error);
    };
    lot(null);
  });
}

async function mesurerJournal(n: number, tours: number) {
  const db = ouvrirBase('banc-journal-' + crypto.randomUUID());
  const octetsParEntree = await remplirJournal(db, n);
  // One walk of each kind first, so that neither pays for a cold store alone.
  await parcourirJournal(db, () => true);
  await verifierJournal(db);
  const enMemoire: EntreeJournal[] = [];
  await parcourirJournal(db, (e) => enMemoire.push(e) > 0);
  const hachages: number[] = [];
  const brutes: number[] = [];
  const lectures: number[] = [];
  const verifications: number[] = [];
  for (let t = 0; t < tours; t++) {
    brutes.push(await chronometrer(() => lectureBrute(db)));
    hachages.push(
      await chronometrer(async () => {
        for (const e of enMemoire)
          empreinteEntree(e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details);
      }),
    );
    lectures.push(await chronometrer(() => parcourirJournal(db, () => true)));
    verifications.push(
      await chronometrer(async () => {
        const r = await verifierJournal(db);
        if (!r.intact || r.total !== n) throw new Error(`Vérification inattendue : ${JSON.stringify(r)}`);
      }),
    );
  }
  db.close();
  const lectureMs = mediane(lectures);
  const verificationMs = mediane(verifications);
  return {
    entrees: n,
    octetsParEntree,
    lectureBruteMs: mediane(brutes),
    hachageSeulMs: mediane(hachages),
    lectureMs,
    verificationMs,
    rapport: verificationMs / lectureMs,
    lectures,
    verifications,
  };
}

/** A bare transaction of the same size as a save: read the record, put it, read the tombstones, add an entry. */
async function transactionNue(db: BaseTekvor, i: number, prefixe: string): Promise<void> {
  const table = db.table<Enregistrement, string>(TABLE);
  await db.transaction('rw', [table, db.journal, db.meta], async () => {
    const id = `${prefixe}-${i}`;
    await table.get(id);
    await table.put({ ...EXEMPLE, id, op_uuid: crypto.randomUUID(), version_enregistrement: 1 });
    await db.meta.get(META_TOMBSTONES);
    await db.journal.add({
      id: crypto.randomUUID(),
      horodatage: new Date().toISOString(),
      ordre: i,
      action: 'CREATION',
    });
  });
}

async function mesurerEnregistrements(n: number, tours: number, tombstones: number) {
  const db = ouvrirBase('banc-enregistrements-' + crypto.randomUUID());
  const nues = ouvrirBase('banc-nues-' + crypto.randomUUID());
  const liste = Array.from({ length: tombstones }, (_, i) => ({
    table: 'caisse_it',
    id: crypto.randomUUID(),
    deleted_at: new Date(i).toISOString(),
    deleted_by: 'proprietaire',
  }));
  await db.meta.put({ cle: META_TOMBSTONES, valeur: liste });
  await nues.meta.put({ cle: META_TOMBSTONES, valeur: liste });
  const enregistrements: number[] = [];
  const transactions: number[] = [];
  for (let t = 0; t < tours; t++) {
    transactions.push(
      await chronometrer(async () => {
        for (let i = 0; i < n; i++) await transactionNue(nues, i, `t${t}`);
      }),
    );
    enregistrements.push(
      await chronometrer(async () => {
        for (let i = 0; i < n; i++)
          await enregistrerEnregistrement(db, TABLE, { ...EXEMPLE, id: `t${t}-${i}` }, 'proprietaire');
      }),
    );
  }
  db.close();
  nues.close();
  const enregistrementMs = mediane(enregistrements);
  const transactionNueMs = mediane(transactions);
  return {
    appels: n,
    tombstones,
    enregistrementMs,
    transactionNueMs,
    rapport: enregistrementMs / transactionNueMs,
    enregistrements,
    transactions,
  };
}

declare global {
  interface Window {
    banc: {
      journal: (n: number, tours: number) => ReturnType<typeof mesurerJournal>;
      enregistrements: (
        n: number,
        tours: number,
        tombstones: number,
      ) => ReturnType<typeof mesurerEnregistrements>;
    };
  }
}

window.banc = { journal: mesurerJournal, enregistrements: mesurerEnregistrements };
document.title = 'prêt';
