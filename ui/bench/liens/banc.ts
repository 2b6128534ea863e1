// Benchmark page for the linked actions, loaded in headless Chromium by run.mjs. On the browser's
// real object store, through the owner's access, side by side in one run: "Encaisser" (the ticket
// read again, then the ticket and a new cash operation with their two journal entries in one
// transaction) against one record save (a ticket edited, one journal entry).
import { DEF_TICKETS } from '../../domain/liens/paiements';
import { accesLocal } from '../../donnees/local';
import { encaisser } from '../../modules/liens/paiements/actionsPaiements';
import { ouvrirBase } from '../../store/db';
import { enregistrerEnregistrements } from '../../store/records';

const TICKETS = 'interventions_it';
const mediane = (valeurs: number[]) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];

async function chronometrer(travail: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await travail();
  return performance.now() - debut;
}

/** `n` of each, alternated so that both see the same store as it grows; `tickets` in the store. */
async function mesurer(n: number, tickets: number) {
  const db = ouvrirBase(`banc-liens-${crypto.randomUUID()}`);
  const acces = accesLocal(db, { utilisateur: 'proprietaire', formation: false });
  const ids = Array.from({ length: tickets }, () => crypto.randomUUID());
  for (let lot = 0; lot < tickets; lot += 2000) {
    await enregistrerEnregistrements(
      db,
      TICKETS,
      ids.slice(lot, lot + 2000).map((id, i) => ({
        id,
        numero_ticket: `INT-2026-${String(lot + i).padStart(5, '0')}`,
        nom_client: `Client ${lot + i}`,
        quantite: 1,
        prix_unitaire: 1_000_000_000,
        montant_total: 1_000_000_000,
        montant_verse: 0,
        reste_a_payer: 1_000_000_000,
        mode_paiement: 'Espèces',
      })),
      'proprietaire',
    );
  }
  const versions = new Map<string, number>(ids.map((id) => [id, 1]));
  const sauvegardes: number[] = [];
  const encaissements: number[] = [];
  for (let i = 0; i < n; i++) {
    const id = ids[(i * 7919) % ids.length];
    sauvegardes.push(
      await chronometrer(async () => {
        const r = await acces.enregistrer(TICKETS, { id, observations: `passage ${i}` }, versions.get(id));
        versions.set(id, Number(r.record?.version_enregistrement));
      }),
    );
    const autre = ids[(i * 104729 + 1) % ids.length];
    // The ticket as the record view holds it: read before the press, as the screen did.
    const ticket = (await acces.lireParIds!(TICKETS, [autre])).trouves[0];
    encaissements.push(
      await chronometrer(async () => {
        const r = await encaisser(
          acces,
          DEF_TICKETS,
          ticket,
          { montant: 1, mode: 'Wave', date: '14/12/2026' },
          'FCFA',
        );
        if (!r.ok) throw new Error(r.message);
      }),
    );
    versions.set(autre, (versions.get(autre) ?? 1) + 1);
  }
  db.close();
  const sauvegardeMs = mediane(sauvegardes);
  const encaissementMs = mediane(encaissements);
  return { n, tickets, sauvegardeMs, encaissementMs, rapport: encaissementMs / sauvegardeMs };
}

(globalThis as unknown as { banc: unknown }).banc = { mesurer };
document.title = 'prêt';
