// Benchmark page for the automatic backup, loaded in headless Chromium by run.mjs: 20,000
// tickets in the browser's real object store, a kept key, then whole automatic backups with a
// long-task observer on the window. The host is stood in for by a function that copies each
// piece into a bridge message as the window's bridge does (the copy is the window's share) and
// answers in a later task, as a reply from the host arrives.
import type { Enregistrement } from '../../domain/definition';
import { sauvegarderAutomatiquement } from '../../echanges/sauvegardeAuto';
import type { Invoquer } from '../../echanges/sauvegardeAuto';
import { ouvrirBase, tableParNom } from '../../store/db';
import { texteSauvegardeAuto } from '../../store/fichierSauvegardeAuto';
import { activerSauvegardeAuto } from '../../store/reglageSauvegardeAuto';

const TABLE_TICKETS = 'interventions_it';

function tickets(n: number): Enregistrement[] {
  const debut = Date.UTC(2026, 0, 1);
  return Array.from({ length: n }, (_, i) => {
    const horodatage = new Date(debut + i * 60000).toISOString();
    return {
      id: crypto.randomUUID(),
      numero: `N-2026-${String(i).padStart(5, '0')}`,
      nom_client: `Cabinet Mavoungou et associés ${i}`,
      designation: `PC portable HP ProBook ${400 + (i % 90)} série ${i * 7919}`,
      quantite: (i % 5) + 1,
      prix_unitaire: 5000 + (i % 40) * 1000,
      statut: 'Prêt à récupérer / Solde dû',
      observations: `Écran, clavier et batterie contrôlés ; garantie ${i % 12} mois.`,
      op_uuid: crypto.randomUUID(),
      version_enregistrement: 1,
      cree_le: horodatage,
      modifie_le: horodatage,
      est_exemple: false,
      est_formation: false,
    };
  });
}

/** Long tasks of the window while `travail` runs. */
async function observer<T>(travail: () => Promise<T>): Promise<{ r: T; ms: number; taches: number[] }> {
  const taches: number[] = [];
  const obs = new PerformanceObserver((liste) => {
    for (const e of liste.getEntries()) taches.push(e.duration);
  });
  obs.observe({ type: 'longtask', buffered: false });
  const debut = performance.now();
  const r = await travail();
  const ms = performance.now() - debut;
  // Entries are delivered after the task that ends them.
  await new Promise((fin) => setTimeout(fin, 50));
  obs.disconnect();
  return { r, ms, taches };
}

async function sauvegarde(n: number, tours: number) {
  const db = ouvrirBase(`banc-sauvegarde-auto-${crypto.randomUUID()}`);
  await tableParNom(db, TABLE_TICKETS).bulkPut(tickets(n));
  await activerSauvegardeAuto('banc de mesure 2026', '', db);
  let octets = 0;
  let morceaux = 0;
  const invoquer = (async (nom: string, args: Record<string, unknown>) => {
    if (nom === 'lister_sauvegardes') return { chemin: '', fichiers: [] };
    if (nom !== 'ecrire_sauvegarde') return null;
    octets += JSON.stringify({ name: nom, args }).length;
    morceaux += 1;
    // The host's reply comes back as a message of its own, in a later task.
    await new Promise((fin) => setTimeout(fin, 0));
    return args.dernier ? '/banc' : null;
  }) as unknown as Invoquer;
  const travailleur = [];
  for (let t = 0; t < tours; t++) {
    octets = 0;
    morceaux = 0;
    travailleur.push(
      await observer(() => sauvegarderAutomatiquement({ db, invoquer, maintenantMs: () => Date.now() })),
    );
  }
  // For comparison: the same file built on the window's thread.
  const fenetre = await observer(() => texteSauvegardeAuto(db));
  db.close();
  return {
    octets,
    morceaux,
    travailleur: travailleur.map((x) => ({ ms: x.ms, taches: x.taches, ok: x.r.ok })),
    fenetre: { ms: fenetre.ms, taches: fenetre.taches },
  };
}

(globalThis as unknown as { banc: unknown }).banc = { sauvegarde };
document.title = 'prêt';
