// Benchmark page for a ticket's device history, loaded in headless Chromium by run.mjs: a store
// of n tickets over devices seen a few times each, one device seen often with guarantee returns.
// It times what the record view reads for one ticket (the same serial through its index, the
// returns pointing to it, its first ticket), as a whole and part by part, on the real store.
import type { Enregistrement } from '../../../domain/definition';
import { accesLocal } from '../../../donnees/local';
import { ouvrirBase } from '../../../store/db';
import { exemplesDuModule } from '../../../store/exemples';
import { lireHistoriqueAppareil } from '../../../modules/liens/appareil/useHistoriqueAppareil';

const TABLE = 'interventions_it';
const EXEMPLE = exemplesDuModule('module1')[0];
/** Tickets per device on average: a shop sees the same machine a few times. */
const TICKETS_PAR_APPAREIL = 4;
/** The device looked at: a laptop seen this often, half of them returns under guarantee. */
const PASSAGES_APPAREIL_SUIVI = 12;
const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

function ticket(i: number, serie: string, extra: Record<string, unknown> = {}): Enregistrement {
  const jour = String((i % 28) + 1).padStart(2, '0');
  const mois = String((i % 12) + 1).padStart(2, '0');
  return {
    ...EXEMPLE,
    id: `T-${i}`,
    numero_ticket: `INT-${i}`,
    date_depot: `${jour}/${mois}/${2020 + (i % 7)}`,
    numero_serie: serie,
    op_uuid: crypto.randomUUID(),
    version_enregistrement: 1,
    cree_le: new Date(1_700_000_000_000 + i * 60_000).toISOString(),
    est_exemple: false,
    ...extra,
  };
}

async function mesurer(n: number, tours: number) {
  const db = ouvrirBase(`banc-appareil-${crypto.randomUUID()}`);
  await db.open();
  const lignes: Enregistrement[] = [];
  for (let i = 0; i < n - PASSAGES_APPAREIL_SUIVI; i += 1)
    lignes.push(ticket(i, `SN-${Math.floor(i / TICKETS_PAR_APPAREIL)}`));
  const premier = ticket(n, 'SN-SUIVI');
  lignes.push(premier);
  for (let k = 1; k < PASSAGES_APPAREIL_SUIVI; k += 1)
    lignes.push(ticket(n + k, 'SN-SUIVI', k % 2 === 0 ? { ticket_origine: premier.id } : {}));
  await db.table(TABLE).bulkPut(lignes);
  const acces = accesLocal(db, { utilisateur: 'banc', formation: false });

  const temps = async (f: () => Promise<unknown>) => {
    await f(); // warm the store's caches first
    const v: number[] = [];
    for (let t = 0; t < tours; t += 1) {
      const debut = performance.now();
      await f();
      v.push(performance.now() - debut);
    }
    return mediane(v);
  };
  const retour = lignes.find((e) => e.ticket_origine === premier.id)!;
  const h = await lireHistoriqueAppareil(acces, premier);
  const resultat = {
    n,
    autres: h.appareil.length,
    retours: h.retours.length,
    premierMs: await temps(() => lireHistoriqueAppareil(acces, premier)),
    retourMs: await temps(() => lireHistoriqueAppareil(acces, retour)),
    serieMs: await temps(() => acces.lireLies(TABLE, 'numero_serie', 'SN-SUIVI')),
    retoursMs: await temps(() => acces.lireLies(TABLE, 'ticket_origine', String(premier.id))),
  };
  db.close();
  return resultat;
}

(globalThis as unknown as { bancAppareil: unknown }).bancAppareil = { mesurer };
document.title = 'prêt';
