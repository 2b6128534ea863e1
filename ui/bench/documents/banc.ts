// Benchmark page for the A4 documents, loaded in headless Chromium by run.mjs. It builds the
// product's list document and record sheet through the product's own code (assembly, page
// description, the document worker) and, in the same page, pdfmake alone on the window's thread
// building the very same page description, while watching the window's thread for long tasks.
import { appliquerCalculs, type Enregistrement } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { reglagesParDefaut } from '../../documents/alignement';
import { assemblerFiche, assemblerListe, type ContexteDocument } from '../../documents/assemblage';
import { chargerPdfMake, lieuConstruction } from '../../documents/pdf/chargeur';
import { construirePdfBase64 } from '../../documents/pdf/moteur';
import { definitionPdf, rendrePdf } from '../../documents/pdf/rendu';

const definition = trouverModule('module1')!;
const ctx: ContexteDocument = {
  definition,
  structure: superposerProfil({ nomOrganisme: 'Atelier Mpila Informatique', signataireNom: 'Jean Okemba' }),
  alignement: reglagesParDefaut(),
  aujourdHui: '14/12/2026',
};

/** Tickets shaped like a busy workshop's (one line per cell, as in the list benchmark). */
function tickets(n: number): Enregistrement[] {
  const clients = ['Cabinet Mavoungou', 'Pharmacie du Plateau', 'École Saint-Joseph', 'Hôtel Olympic'];
  const natures = ['Dépannage PC portable / fixe', 'Upgrade SSD / RAM & Sauvegarde', 'Vente PC & Matériel'];
  return Array.from({ length: n }, (_, i) => {
    const jour = String((i % 28) + 1).padStart(2, '0');
    const mois = String((i % 12) + 1).padStart(2, '0');
    return appliquerCalculs(definition, {
      id: `banc-${i}`,
      numero_ticket: `INT-2026-${String(i).padStart(5, '0')}`,
      date_depot: `${jour}/${mois}/2026`,
      date_restitution: `${jour}/${mois}/2026`,
      nom_client: `${clients[i % clients.length]} ${i}`,
      type_intervention: natures[i % natures.length],
      materiel_modele: `HP ProBook ${400 + (i % 90)}`,
      quantite: (i % 5) + 1,
      prix_unitaire: 5000 + (i % 40) * 1000,
      montant_verse: (i % 3) * 10000,
      mode_paiement: 'Espèces',
      statut: 'Diagnostic en cours',
    });
  });
}

/** Long tasks of the window's thread that overlapped `travail`. */
async function avecTachesLongues<T>(travail: () => Promise<T>): Promise<{ resultat: T; taches: number[] }> {
  const entrees: PerformanceEntry[] = [];
  const observateur = new PerformanceObserver((liste) => entrees.push(...liste.getEntries()));
  observateur.observe({ type: 'longtask', buffered: false });
  const debut = performance.now();
  const resultat = await travail();
  const fin = performance.now();
  // Let the observer deliver the last entries.
  await new Promise((r) => setTimeout(r, 200));
  observateur.disconnect();
  const taches = entrees
    .filter((e) => e.startTime < fin && e.startTime + e.duration > debut)
    .map((e) => e.duration);
  return { resultat, taches };
}

/** Pages of a PDF: its page objects counted in the bytes. */
function pages(base64: string): number {
  return (atob(base64).match(/\/Type\s*\/Page[^s]/g) ?? []).length;
}

const chrono = async <T>(f: () => Promise<T>) => {
  const debut = performance.now();
  const resultat = await f();
  return { ms: performance.now() - debut, resultat };
};

const banc = {
  /** First document of the run: assembly, loading pdfmake and fonts in the worker, building. */
  async premier(n: number) {
    const lieu = lieuConstruction();
    const { ms, resultat } = await chrono(() =>
      rendrePdf(assemblerListe(ctx, tickets(n), `État — ${definition.nom}`, 'landscape')),
    );
    return { lieu, ms, pages: pages(resultat), octets: (resultat.length * 3) / 4 };
  },
  /**
   * The whole flow, repeated, before pdfmake was ever loaded on the window (as in the product):
   * times and the window's long tasks while the PDF builds.
   */
  async reactivite(n: number, tours: number) {
    const enregistrements = tickets(n);
    const mesures: number[] = [];
    let taches: number[] = [];
    for (let t = 0; t < tours; t += 1) {
      const f = await avecTachesLongues(() =>
        chrono(() =>
          rendrePdf(assemblerListe(ctx, enregistrements, `État — ${definition.nom}`, 'landscape')),
        ),
      );
      mesures.push(f.resultat.ms);
      taches = taches.concat(f.taches);
    }
    return { mesures, taches };
  },
  /** The whole flow for a list of n tickets and, in the same run, pdfmake alone on the same page description. */
  async liste(n: number, tours: number) {
    const enregistrements = tickets(n);
    const flux: number[] = [];
    const seul: number[] = [];
    let tachesFlux: number[] = [];
    let tachesSeul: number[] = [];
    let pagesFlux = 0;
    let pagesSeul = 0;
    let octetsFlux = 0;
    let octetsSeul = 0;
    const moteur = await chargerPdfMake();
    const titre = `État — ${definition.nom}`;
    const pdfmakeSeul = async () => {
      const definitionSeule = definitionPdf(assemblerListe(ctx, enregistrements, titre, 'landscape'), {
        polices: moteur.polices,
      });
      const s = await avecTachesLongues(() => chrono(() => construirePdfBase64(moteur, definitionSeule)));
      seul.push(s.resultat.ms);
      tachesSeul = tachesSeul.concat(s.taches);
      pagesSeul = pages(s.resultat.resultat);
      octetsSeul = s.resultat.resultat.length;
    };
    for (let t = 0; t < tours; t += 1) {
      // Alternate which goes first, so that neither always runs on a warmer engine.
      if (t % 2 === 1) await pdfmakeSeul();
      const f = await avecTachesLongues(() =>
        chrono(() =>
          rendrePdf(assemblerListe(ctx, enregistrements, `État — ${definition.nom}`, 'landscape')),
        ),
      );
      flux.push(f.resultat.ms);
      tachesFlux = tachesFlux.concat(f.taches);
      pagesFlux = pages(f.resultat.resultat);
      octetsFlux = f.resultat.resultat.length;
      if (t % 2 === 0) await pdfmakeSeul();
    }
    return { flux, seul, tachesFlux, tachesSeul, pagesFlux, pagesSeul, octetsFlux, octetsSeul };
  },
  /**
   * The window's own share of the flow: assembly and copying the document to the worker (the
   * page description is drawn in the worker; its cost is shown for comparison).
   */
  parts(n: number) {
    const enregistrements = tickets(n);
    const t0 = performance.now();
    const desc = assemblerListe(ctx, enregistrements, `État — ${definition.nom}`, 'landscape');
    const t1 = performance.now();
    const def = definitionPdf(desc);
    const t2 = performance.now();
    structuredClone(desc);
    void def;
    const t3 = performance.now();
    return { assemblage: t1 - t0, description: t2 - t1, copie: t3 - t2 };
  },
  async fiche(tours: number) {
    const [e] = tickets(1);
    const mesures: number[] = [];
    let p = 0;
    for (let t = 0; t < tours; t += 1) {
      const { ms, resultat } = await chrono(() =>
        rendrePdf(assemblerFiche(ctx, e, definition.objetCentral, 'portrait')),
      );
      mesures.push(ms);
      p = pages(resultat);
    }
    return { mesures, pages: p };
  },
};

(globalThis as unknown as { banc: typeof banc }).banc = banc;
document.title = 'prêt';
