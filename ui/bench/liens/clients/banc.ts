// Benchmark page for the client links, loaded in headless Chromium by run.mjs: the suggestions a
// keystroke in the ticket's client input computes over many clients, on the interface thread; and
// a client's history read from the browser's real object store holding many tickets, through the
// same access the record view uses.
import type { Enregistrement } from '../../../domain/definition';
import { historiqueClient } from '../../../domain/liens/historiqueClient';
import { indexerClients, suggererClients } from '../../../domain/liens/suggestionsClients';
import { accesLocal } from '../../../donnees/local';
import { lireTicketsClient } from '../../../modules/liens/clients/useHistoriqueClient';
import { ouvrirBase, tableParNom } from '../../../store/db';

const PRENOMS = [
  'Awa',
  'Élodie',
  'Jean',
  'Mireille',
  'Patrick',
  'Grâce',
  'Chancel',
  'Rodrigue',
  'Fatou',
  'Ibrahim',
];
const NOMS = [
  'Mbemba',
  'Diallo',
  'Mavoungou',
  'Ngoma',
  'Okemba',
  'Traoré',
  'Massamba',
  'Kouassi',
  'Loemba',
  'Sow',
];

const trie = (v: number[]) => [...v].sort((a, b) => a - b);
const centile = (v: number[], p: number) => trie(v)[Math.min(v.length - 1, Math.floor(v.length * p))];

function client(i: number): Enregistrement {
  return {
    id: `cli-${i}`,
    code_client: `CLI-2026-${String(i).padStart(5, '0')}`,
    nom_complet: `${PRENOMS[i % 10]} ${NOMS[Math.floor(i / 10) % 10]} ${i}`,
    telephone: `+242 06 ${String(100 + (i % 900))} ${String(10 + (i % 89))} ${String(i % 100).padStart(2, '0')}`,
    quartier_zone: 'Poto-Poto',
  };
}

/** Each keystroke of a few typed texts, as the input sees them: the filter alone, many rounds. */
function suggestions(nbClients: number, tours: number) {
  const clients = Array.from({ length: nbClients }, (_, i) => client(i));
  const debutIndex = performance.now();
  const index = indexerClients(clients);
  const indexMs = performance.now() - debutIndex;
  const saisies = ['elodie ngo', 'mavou', '06 412 5', 'cli-2026-04', 'zzz'];
  const frappes: number[] = [];
  for (let t = 0; t < tours; t++)
    for (const s of saisies)
      for (let n = 1; n <= s.length; n++) {
        const debut = performance.now();
        suggererClients(index, s.slice(0, n));
        frappes.push(performance.now() - debut);
      }
  return {
    clients: nbClients,
    indexMs,
    frappes: frappes.length,
    medianeMs: centile(frappes, 0.5),
    p99Ms: centile(frappes, 0.99),
    maxMs: Math.max(...frappes),
  };
}

/** Fills the tickets table: one client in 50 has tickets, linked by id, and a few more by name only. */
async function historique(nbTickets: number, mesures: number) {
  const db = ouvrirBase(`banc-liens-clients-${Date.now()}`);
  const nbClients = Math.max(1, Math.floor(nbTickets / 10));
  const tickets: Enregistrement[] = [];
  for (let i = 0; i < nbTickets; i++) {
    const c = client(i % nbClients);
    tickets.push({
      id: `t-${i}`,
      numero_ticket: `INT-2026-${String(i).padStart(5, '0')}`,
      date_depot: `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/2026`,
      nom_client: c.nom_complet,
      // Most tickets carry the link; every fifth was typed before clients could be picked.
      ...(i % 5 === 0 ? {} : { client_id: c.id }),
      montant_total: 10000 + (i % 40) * 1000,
      montant_verse: (i % 3) * 5000,
      reste_a_payer: 10000 + (i % 40) * 1000 - (i % 3) * 5000,
      statut: 'Diagnostic en cours',
      op_uuid: `op-${i}`,
      version_enregistrement: 1,
      cree_le: new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString(),
      est_formation: false,
      est_exemple: false,
    });
  }
  await tableParNom(db, 'interventions_it').bulkPut(tickets);
  const acces = accesLocal(db, { utilisateur: 'banc', formation: false });
  const durees: number[] = [];
  let vus = 0;
  for (let m = 0; m < mesures; m++) {
    const c = client((m * 37) % nbClients);
    const debut = performance.now();
    const h = historiqueClient(c, await lireTicketsClient(acces, c));
    durees.push(performance.now() - debut);
    vus += h.tickets.length;
  }
  db.close();
  await db.delete();
  return {
    tickets: nbTickets,
    clients: nbClients,
    ticketsParClient: vus / mesures,
    medianeMs: centile(durees, 0.5),
    p90Ms: centile(durees, 0.9),
    maxMs: Math.max(...durees),
  };
}

Object.assign(globalThis, { banc: { suggestions, historique } });
document.title = 'prêt';
