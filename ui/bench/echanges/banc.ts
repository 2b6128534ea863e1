// Benchmark page for backups and sync packages, loaded in headless Chromium by run.mjs. On the
// browser's real object store and WebCrypto: a backup of 20,000 records made and restored, with
// the share of the fixed PBKDF2 cost, the restore set against a bare Dexie bulkPut of the same
// records; then a sync package of the same records exported and imported with 1,000 conflicts.
import type { Enregistrement } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import {
  chiffrerSauvegarde,
  ITERATIONS_PBKDF2,
  lireFichierSauvegarde,
  texteEnveloppe,
} from '../../store/chiffrement';
import { type BaseTekvor, ouvrirBase, tableParNom } from '../../store/db';
import { restaurerContenu } from '../../store/restauration';
import { construireContenuSauvegarde } from '../../store/sauvegarde';
import { texteEnBase64 } from '../../documents/sorties/enregistrerFichierTexte';
import { construirePaquet, importerPaquet, lirePaquet, textePaquet } from '../../store/synchro';

const PHRASE = 'banc de mesure 2026';
const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function chrono<T>(travail: () => Promise<T> | T): Promise<[T, number]> {
  const debut = performance.now();
  const r = await travail();
  return [r, performance.now() - debut];
}

/** n records spread over the five module tables, shaped like a workshop's tickets and stock lines. */
function fiches(n: number): Map<string, Enregistrement[]> {
  const parTable = new Map<string, Enregistrement[]>(MODULES.map((m) => [m.table, []]));
  const debut = Date.UTC(2026, 0, 1);
  for (let i = 0; i < n; i++) {
    const m = MODULES[i % MODULES.length];
    const horodatage = new Date(debut + i * 60000).toISOString();
    parTable.get(m.table)!.push({
      id: crypto.randomUUID(),
      numero: `N-2026-${String(i).padStart(5, '0')}`,
      date: `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/2026`,
      nom: `Cabinet Mavoungou et associés ${i}`,
      designation: `PC portable HP ProBook ${400 + (i % 90)} série ${i * 7919}`,
      quantite: (i % 5) + 1,
      prix_unitaire: 5000 + (i % 40) * 1000,
      montant_total: ((i % 5) + 1) * (5000 + (i % 40) * 1000),
      statut: 'Prêt à récupérer / Solde dû',
      observations: `Écran, clavier et batterie contrôlés ; garantie ${i % 12} mois.`,
      op_uuid: crypto.randomUUID(),
      version_enregistrement: 1 + (i % 3),
      cree_le: horodatage,
      modifie_le: horodatage,
      est_exemple: false,
      est_formation: false,
    });
  }
  return parTable;
}

/** The tables filled with these records, outside any measure. */
async function remplir(db: BaseTekvor, parTable: Map<string, Enregistrement[]>) {
  const tables = MODULES.map((m) => tableParNom(db, m.table));
  await db.transaction('rw', tables, async () => {
    for (const t of tables) {
      await t.clear();
      await t.bulkPut(parTable.get(t.name)!);
    }
  });
}

async function viderTables(db: BaseTekvor) {
  const tables = MODULES.map((m) => tableParNom(db, m.table));
  await db.transaction('rw', tables, async () => {
    for (const t of tables) await t.clear();
  });
}

async function pbkdf2(): Promise<number> {
  const materiau = await crypto.subtle.importKey('raw', new TextEncoder().encode(PHRASE), 'PBKDF2', false, [
    'deriveKey',
  ]);
  const [, ms] = await chrono(() =>
    crypto.subtle.deriveKey(
      {
        name: 'PBKDF2',
        hash: 'SHA-256',
        salt: crypto.getRandomValues(new Uint8Array(16)),
        iterations: ITERATIONS_PBKDF2,
      },
      materiau,
      { name: 'AES-GCM', length: 256 },
      false,
      ['encrypt'],
    ),
  );
  return ms;
}

async function sauvegarde(n: number, tours: number) {
  const db = ouvrirBase(`banc-sauvegarde-${crypto.randomUUID()}`);
  const parTable = fiches(n);
  await remplir(db, parTable);
  const mesures = {
    base64: [] as number[],
    lecture: [] as number[],
    chiffrement: [] as number[],
    ecriture: [] as number[],
    export: [] as number[],
  };
  const restauration = {
    total: [] as number[],
    dechiffrement: [] as number[],
    magasin: [] as number[],
    nu: [] as number[],
  };
  const derivation: number[] = [];
  let texte = '';
  for (let t = 0; t < tours; t++) {
    derivation.push(await pbkdf2());
    const debut = performance.now();
    const [contenu, lecture] = await chrono(() => construireContenuSauvegarde(db));
    const [enveloppe, chiffrement] = await chrono(() => chiffrerSauvegarde(contenu, PHRASE));
    const [ecrit, ecriture] = await chrono(() => texteEnveloppe(enveloppe));
    mesures.export.push(performance.now() - debut);
    mesures.lecture.push(lecture);
    mesures.chiffrement.push(chiffrement);
    mesures.ecriture.push(ecriture);
    texte = ecrit;
    // What the save then costs before the file leaves: UTF-8 and base64 for the host bridge.
    mesures.base64.push((await chrono(() => texteEnBase64(texte)))[1]);

    // Restore over full tables, as a user restores over the data that went wrong.
    await remplir(db, parTable);
    const debutR = performance.now();
    const [clair, dechiffrement] = await chrono(() => lireFichierSauvegarde(texte, PHRASE));
    const [, magasin] = await chrono(() => restaurerContenu(db, clair, 'banc'));
    restauration.total.push(performance.now() - debutR);
    restauration.dechiffrement.push(dechiffrement);
    restauration.magasin.push(magasin);

    // The bare write of the same records: one bulkPut per table into emptied tables.
    await viderTables(db);
    const tables = MODULES.map((m) => tableParNom(db, m.table));
    const [, nu] = await chrono(() =>
      db.transaction('rw', tables, async () => {
        for (const tb of tables) await tb.bulkPut(parTable.get(tb.name)!);
      }),
    );
    restauration.nu.push(nu);
  }
  db.close();
  const m = (v: number[]) => mediane(v);
  return {
    n,
    octets: new TextEncoder().encode(texte).length,
    pbkdf2Ms: m(derivation),
    exportMs: m(mesures.export),
    lectureMs: m(mesures.lecture),
    chiffrementMs: m(mesures.chiffrement),
    ecritureMs: m(mesures.ecriture),
    base64Ms: m(mesures.base64),
    restaurationMs: m(restauration.total),
    dechiffrementMs: m(restauration.dechiffrement),
    magasinMs: m(restauration.magasin),
    nuMs: m(restauration.nu),
    tours: { export: mesures.export, restauration: restauration.total, nu: restauration.nu },
  };
}

async function synchro(n: number, nbConflits: number, tours: number) {
  const db = ouvrirBase(`banc-synchro-${crypto.randomUUID()}`);
  const parTable = fiches(n);
  const exports: number[] = [];
  const imports: number[] = [];
  let octets = 0;
  let resume = '';
  for (let t = 0; t < tours; t++) {
    await remplir(db, parTable);
    const [texte, exportMs] = await chrono(async () => textePaquet(await construirePaquet(db, 'banc')));
    exports.push(exportMs);
    octets = new TextEncoder().encode(texte).length;
    // The package of a second installation: the same records, 1,000 of them changed at the same
    // version (conflicts); the import runs against the full local tables.
    const paquet = JSON.parse(texte) as { tables: Record<string, Enregistrement[]> };
    let k = 0;
    for (const liste of Object.values(paquet.tables))
      for (const r of liste)
        if (k < nbConflits && Number(r.quantite) % 2 === 0 && k++ >= 0)
          r.observations = `modifié ailleurs ${k}`;
    const recu = JSON.stringify(paquet, null, 2);
    const [r, importMs] = await chrono(async () => importerPaquet(db, lirePaquet(recu), 'banc'));
    imports.push(importMs);
    resume = `${r.ajoutes} ajoutés, ${r.misAJour} mis à jour, ${r.supprimes} supprimés, ${r.conflits.length} conflits`;
  }
  db.close();
  return { n, octets, exportMs: mediane(exports), importMs: mediane(imports), exports, imports, resume };
}

(globalThis as unknown as { banc: unknown }).banc = { sauvegarde, synchro };
document.title = 'prêt';
