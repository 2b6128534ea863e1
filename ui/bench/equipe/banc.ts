// Benchmark page for the principal's pull cycle, loaded in headless Chromium by run.mjs: the cost
// of one cycle on the interface thread with a store of n tickets: the first one (the whole copy is
// built and handed over), one when the team server has nothing new (no copy is pushed), and one
// when a collaborator's change arrives (the change is applied, the copy brought up to date by
// re-reading that row only, and only that row handed over). The host is a stand-in that answers at once, so the
// figures are the interface's own work.
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { suivreChangements } from '../../store/changements';
import { ouvrirBase } from '../../store/db';
import { exemplesDuModule } from '../../store/exemples';
import { creerCyclePrincipal } from '../../team/principal/cycle';

const TABLE = 'interventions_it';
const EXEMPLE = exemplesDuModule('module1')[0];
const mediane = (v: number[]) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function cycle(n: number, tours: number) {
  const db = ouvrirBase(`banc-cycle-${crypto.randomUUID()}`);
  await db.open();
  await db.table(TABLE).bulkPut(
    Array.from({ length: n }, (_, i) => ({
      ...EXEMPLE,
      id: `T-${i}`,
      numero_ticket: `T-${i}`,
      op_uuid: crypto.randomUUID(),
      version_enregistrement: 1,
      est_exemple: false,
    })),
  );
  let reponse = JSON.stringify({
    mutations: [],
    comptes_maj: null,
    invitations_maj: null,
    sessions: [],
    revision: 1,
  });
  let octetsPousses = 0;
  let octetsLignes = 0;
  const c = creerCyclePrincipal({
    db,
    suivi: suivreChangements(db),
    profil: () => PROFIL_PAR_DEFAUT,
    invitationsEnMemoire: () => [],
    pont: {
      tirer: async () => reponse,
      pousser: async (json) => {
        octetsPousses = json.length;
      },
      pousserLignes: async (json) => {
        octetsLignes = json.length;
      },
    },
  });
  let debut = performance.now();
  await c.executer(); // the first cycle of a run always pushes
  const premiereMs = performance.now() - debut;
  const rien: number[] = [];
  const un: number[] = [];
  for (let t = 0; t < tours; t += 1) {
    reponse = JSON.stringify({ mutations: [], sessions: [], revision: 1 });
    debut = performance.now();
    await c.executer();
    rien.push(performance.now() - debut);
    reponse = JSON.stringify({
      mutations: [
        {
          type: 'upsert',
          table: TABLE,
          op_uuid: `op-${t}`,
          record: { ...EXEMPLE, id: 'T-1', numero_ticket: 'T-1', op_uuid: `op-${t}` },
          utilisateur: 'grace',
        },
      ],
      sessions: [],
      revision: 2 + t,
    });
    debut = performance.now();
    await c.executer();
    un.push(performance.now() - debut);
  }
  db.close();
  return { n, premiereMs, rienMs: mediane(rien), rien, unMs: mediane(un), un, octetsPousses, octetsLignes };
}

declare global {
  var bancEquipe: { cycle: typeof cycle };
}
globalThis.bancEquipe = { cycle };
document.title = 'prêt';
