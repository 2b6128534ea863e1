// Benchmark page for the home screen's dashboard, loaded in headless Chromium by run.mjs: a store
// of many tickets (spread as a workshop's history, or uniformly), articles and cash operations in
// the browser's real object store, the dashboard
// mounted over a new access until its figures are painted (the first visit of home), one saved
// ticket until the figures show it, coming back home after a ticket was saved elsewhere, against
// reading the tickets table whole.
import { createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import type { Enregistrement } from '../../domain/definition';
import { dateDuJour } from '../../domain/dates';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import type { AccesDonnees } from '../../donnees/acces';
import { FournisseurDonnees } from '../../donnees/ContexteDonnees';
import { accesLocal } from '../../donnees/local';
import { TableauDeBord } from '../../modules/tableauDeBord/TableauDeBord';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../store/db';
import { enregistrerEnregistrement } from '../../store/records';

const STATUTS = [
  'Diagnostic en cours',
  'En atelier / Attente pièce',
  'Prêt à récupérer / Solde dû',
  'Restitué & Soldé (Garanti)',
];
const MODES = ['Espèces', 'MTN Mobile Money', 'Airtel Money', 'Wave'];

const enveloppe = (i: number) => {
  const horodatage = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
  return {
    op_uuid: `op-${i}`,
    version_enregistrement: 1,
    cree_le: horodatage,
    modifie_le: horodatage,
    est_exemple: false,
    est_formation: false,
  };
};
const date = (i: number) =>
  `${String((i % 28) + 1).padStart(2, '0')}/${String((i % 12) + 1).padStart(2, '0')}/2026`;

/**
 * How the tickets spread over statuses and balances. `atelier`: a workshop's history, where the
 * latest 600 tickets are open and older ones handed back, one in 40 of them still owing.
 * `uniforme`: every status as frequent as the others and most tickets owing, the worst case for
 * reading only the open and owing ones.
 */
export type Repartition = 'atelier' | 'uniforme';
const OUVERTS_ATELIER = 600;

function ticket(i: number, n = 0, repartition: Repartition = 'uniforme'): Enregistrement {
  const total = 5000 + (i % 40) * 1000;
  const historique = repartition === 'atelier' && i < n - OUVERTS_ATELIER;
  const verse = historique && i % 40 !== 0 ? total : (i % 3) * 10000;
  const statut = historique ? STATUTS[3] : STATUTS[i % (repartition === 'atelier' ? 3 : STATUTS.length)];
  return {
    id: `t-${i}`,
    numero_ticket: `INT-2026-${String(i).padStart(5, '0')}`,
    date_depot: date(i),
    date_restitution: date(i),
    nom_client: `Client ${i}`,
    type_intervention: 'Dépannage PC portable / fixe',
    materiel_modele: `HP ProBook ${400 + (i % 90)}`,
    quantite: 1,
    prix_unitaire: total,
    montant_total: total,
    montant_verse: verse,
    reste_a_payer: Math.max(0, total - verse),
    mode_paiement: 'Espèces',
    statut,
    ...enveloppe(i),
  };
}

function article(i: number): Enregistrement {
  return {
    id: `a-${i}`,
    code_article: `ART-${String(i).padStart(5, '0')}`,
    designation: `Pièce ${i}`,
    categorie: 'Stockage',
    stock_actuel: i % 11,
    seuil_alerte: 3,
    prix_unitaire: 10000,
    valeur_stock: (i % 11) * 10000,
    statut: 'Disponible atelier',
    ...enveloppe(i),
  };
}

/** One operation in 50 is dated today, the others spread over the year. */
function operation(i: number, aujourdhui: string): Enregistrement {
  return {
    id: `c-${i}`,
    numero_piece: `CAI-2026-${String(i).padStart(5, '0')}`,
    date_operation: i % 50 === 0 ? aujourdhui : date(i),
    type_operation: 'Encaissement dépannage & réseau',
    libelle_operation: `Ticket ${i}`,
    mode_paiement: MODES[i % MODES.length],
    montant_entree: i % 4 === 3 ? 0 : 5000 + (i % 7) * 1000,
    montant_sortie: i % 4 === 3 ? 3000 : 0,
    statut: 'Validé',
    ...enveloppe(i),
  };
}

let db: BaseTekvor | null = null;
let racine: Root | null = null;
let acces: AccesDonnees | null = null;

async function semer(nbTickets: number, nbArticles: number, nbOperations: number, repartition: Repartition) {
  racine?.unmount();
  racine = null;
  db?.close();
  db = ouvrirBase(`banc-tableau-${repartition}-${Date.now()}`);
  const aujourdhui = dateDuJour(new Date());
  await tableParNom(db, 'interventions_it').bulkPut(
    Array.from({ length: nbTickets }, (_, i) => ticket(i, nbTickets, repartition)),
  );
  await tableParNom(db, 'stocks_materiel').bulkPut(Array.from({ length: nbArticles }, (_, i) => article(i)));
  await tableParNom(db, 'caisse_it').bulkPut(
    Array.from({ length: nbOperations }, (_, i) => operation(i, aujourdhui)),
  );
}

/** Resolves once a frame after `condition` holds has been painted. */
function apresPeinture(condition: () => boolean): Promise<number> {
  return new Promise((ok) => {
    const verifier = () => {
      if (!condition()) return requestAnimationFrame(verifier);
      // The frame with the figures is painted before a task queued from its animation callback.
      requestAnimationFrame(() => setTimeout(() => ok(performance.now()), 0));
    };
    verifier();
  });
}

const chiffre = (cle: string) =>
  document.querySelector<HTMLElement>(`[data-chiffre="${cle}"]`)?.dataset.nombre;

function monter() {
  racine?.unmount();
  racine = createRoot(document.getElementById('racine')!);
  racine.render(
    createElement(FournisseurDonnees, {
      acces: acces!,
      children: createElement(TableauDeBord, { profil: { ...PROFIL_PAR_DEFAUT }, ouvrirModule: () => {} }),
    }),
  );
}

/** A new access (the first visit of home): from the mount to the painted figures; left on show. */
async function ouvrir() {
  acces = accesLocal(db!, { utilisateur: 'banc', formation: false });
  const debut = performance.now();
  monter();
  const fin = await apresPeinture(() => document.querySelector('[data-pret="true"]') !== null);
  return {
    ms: fin - debut,
    diagnostic: chiffre('attente:Diagnostic en cours'),
    creances: chiffre('creances'),
    stock: chiffre('stock'),
    caisse: chiffre('caisse'),
  };
}

let numero = 0;

/** One new ticket in diagnosis saved through the store, until the dashboard's count shows it. */
async function changer() {
  const avant = Number(chiffre('attente:Diagnostic en cours'));
  const debut = performance.now();
  numero += 1;
  await enregistrerEnregistrement(
    db!,
    'interventions_it',
    { ...ticket(900_000 + numero), id: undefined, op_uuid: undefined, statut: 'Diagnostic en cours' },
    'banc',
  );
  const ecrit = performance.now();
  const fin = await apresPeinture(() => Number(chiffre('attente:Diagnostic en cours')) === avant + 1);
  return { totalMs: fin - debut, ecritureMs: ecrit - debut };
}

/** Home left, a ticket saved elsewhere, home shown again: from the mount to the figures showing it. */
async function revenir() {
  const avant = Number(chiffre('attente:Diagnostic en cours'));
  racine?.unmount();
  racine = null;
  numero += 1;
  await enregistrerEnregistrement(
    db!,
    'interventions_it',
    { ...ticket(900_000 + numero), id: undefined, op_uuid: undefined, statut: 'Diagnostic en cours' },
    'banc',
  );
  const debut = performance.now();
  monter();
  const fin = await apresPeinture(() => Number(chiffre('attente:Diagnostic en cours')) === avant + 1);
  return fin - debut;
}

/** What a full re-read of the tickets would cost instead, for comparison. */
async function lireTickets() {
  const debut = performance.now();
  await tableParNom(db!, 'interventions_it').toArray();
  return performance.now() - debut;
}

Object.assign(globalThis, { banc: { semer, ouvrir, changer, revenir, lireTickets } });
document.title = 'prêt';
