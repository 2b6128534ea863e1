// Reading through an index must select exactly what reading the whole table and applying the
// filter's rule selects, whatever form the values took on the way in (typed, imported, restored,
// sent by a phone).
import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../domain/definition';
import { correspondFiltre, type FiltreListe } from '../domain/tableauDeBord/filtres';
import { tableParNom } from './db';
import { lireEnregistrementsFiltres } from './lectureFiltree';
import { espionnerLectures, horlogeParTest, nouvelleBase } from './outils-test';

horlogeParTest();

const DIAG = 'Diagnostic en cours';

const TICKETS: Enregistrement[] = [
  { id: 'nombre', statut: DIAG, reste_a_payer: 15000 },
  { id: 'texte', statut: 'Restitué & Soldé (Garanti)', reste_a_payer: '15000' },
  { id: 'texte-espaces', reste_a_payer: ' 2500 ' },
  { id: 'texte-exposant', reste_a_payer: '1e3' },
  { id: 'petit', reste_a_payer: 0.5 },
  { id: 'zero', statut: DIAG, reste_a_payer: 0 },
  { id: 'texte-zero', reste_a_payer: '0' },
  { id: 'negatif', reste_a_payer: -5 },
  { id: 'texte-negatif', reste_a_payer: '-300' },
  { id: 'vide', reste_a_payer: '' },
  { id: 'illisible', reste_a_payer: 'quinze mille' },
  { id: 'manquant', statut: DIAG },
  { id: 'nul', statut: null, reste_a_payer: null },
  { id: 'booleen', reste_a_payer: true },
  { id: 'infini', reste_a_payer: Infinity },
  { id: 'tableau', statut: [DIAG], reste_a_payer: ['5000'] },
  { id: 'statut-espace', statut: DIAG + ' ', reste_a_payer: 10 },
  { id: 'statut-casse', statut: DIAG.toLowerCase() },
  { id: 'formation', statut: DIAG, reste_a_payer: 9000, est_formation: true },
];

const OPERATIONS: Enregistrement[] = [
  { id: 'du-jour', date_operation: '14/12/2026', mode_paiement: 'Espèces' },
  { id: 'du-jour-wave', date_operation: '14/12/2026', mode_paiement: 'Wave' },
  { id: 'du-jour-sans-mode', date_operation: '14/12/2026' },
  { id: 'veille', date_operation: '13/12/2026', mode_paiement: 'Espèces' },
  { id: 'date-espace', date_operation: '14/12/2026 ', mode_paiement: 'Espèces' },
  { id: 'sans-date', mode_paiement: 'Espèces' },
];

const ARTICLES: Enregistrement[] = [
  { id: 'sous', stock_actuel: 1, seuil_alerte: 3 },
  { id: 'au-seuil', stock_actuel: '3', seuil_alerte: 3 },
  { id: 'au-dessus', stock_actuel: 8, seuil_alerte: 3 },
  { id: 'sans-rien' },
];

const DUS = ['nombre', 'petit', 'statut-espace', 'texte', 'texte-espaces', 'texte-exposant'];

const CAS: ReadonlyArray<{ table: string; filtres: FiltreListe[]; attendus: string[] }> = [
  { table: 'interventions_it', filtres: [{ type: 'soldeDu' }], attendus: DUS },
  {
    table: 'interventions_it',
    filtres: [{ type: 'statut', statut: DIAG }],
    attendus: ['manquant', 'nombre', 'zero'],
  },
  {
    table: 'interventions_it',
    filtres: [{ type: 'statut', statut: DIAG }, { type: 'soldeDu' }],
    attendus: ['manquant', 'zero', ...DUS].sort(),
  },
  {
    table: 'caisse_it',
    filtres: [{ type: 'jour', date: '14/12/2026' }],
    attendus: ['du-jour', 'du-jour-sans-mode', 'du-jour-wave'],
  },
  {
    table: 'caisse_it',
    filtres: [{ type: 'jour', date: '14/12/2026', mode: 'Espèces' }],
    attendus: ['du-jour'],
  },
  { table: 'stocks_materiel', filtres: [{ type: 'stockBas' }], attendus: ['au-seuil', 'sans-rien', 'sous'] },
];

async function baseRemplie() {
  const db = nouvelleBase();
  await tableParNom(db, 'interventions_it').bulkPut(TICKETS);
  await tableParNom(db, 'caisse_it').bulkPut(OPERATIONS);
  await tableParNom(db, 'stocks_materiel').bulkPut(ARTICLES);
  return db;
}

const ids = (lus: readonly Enregistrement[]) => lus.map((e) => String(e.id)).sort();

describe('reading the records some filters select', () => {
  it.each(CAS)('$table $filtres: the same records as a whole read', async ({ table, filtres, attendus }) => {
    const db = await baseRemplie();
    const lus = await lireEnregistrementsFiltres(db, table, filtres, false);
    const entiere = (await tableParNom(db, table).toArray()).filter(
      (e) => e.est_formation !== true && filtres.some((f) => correspondFiltre(f, e)),
    );
    expect(ids(lus)).toEqual(ids(entiere));
    expect(ids(lus)).toEqual(attendus);
    db.close();
  });

  it('keeps training records apart', async () => {
    const db = await baseRemplie();
    expect(
      ids(await lireEnregistrementsFiltres(db, 'interventions_it', [{ type: 'soldeDu' }], true)),
    ).toEqual(['formation']);
    db.close();
  });

  it('reads by index while the ranges hold few of the records, and the table whole once they hold most', async () => {
    const db = nouvelleBase();
    const lectures = espionnerLectures(db, 'interventions_it');
    await tableParNom(db, 'interventions_it').bulkPut(TICKETS);
    await lireEnregistrementsFiltres(db, 'interventions_it', [{ type: 'statut', statut: DIAG }], false);
    await lireEnregistrementsFiltres(db, 'interventions_it', [{ type: 'soldeDu' }], false);
    expect(lectures.entieres).toBe(0);
    // 4 records by status and 13 in the balance's ranges, out of 19.
    await lireEnregistrementsFiltres(
      db,
      'interventions_it',
      [{ type: 'statut', statut: DIAG }, { type: 'soldeDu' }],
      false,
    );
    expect(lectures.entieres).toBe(1);
    db.close();
  });
});

describe('reading the articles that may be running low', () => {
  // Every article has a stock the index holds: the ranges apply.
  const ARTICLES_INDEXES: Enregistrement[] = [
    { id: 'texte-sous', stock_actuel: '2', seuil_alerte: 3 },
    { id: 'seuil-texte', stock_actuel: 8, seuil_alerte: '10' },
    { id: 'au-dessus', stock_actuel: 4, seuil_alerte: 3 },
    { id: 'infini', stock_actuel: Infinity, seuil_alerte: 1 },
    { id: 'negatif-sans-seuil', stock_actuel: -1 },
    { id: 'zero-sans-seuil', stock_actuel: 0 },
    { id: 'un-sans-seuil', stock_actuel: 1 },
    { id: 'seuil-infini', stock_actuel: 12, seuil_alerte: Infinity },
    { id: 'vide', stock_actuel: '', seuil_alerte: 0 },
    { id: 'illisible', stock_actuel: 'beaucoup', seuil_alerte: -5 },
    { id: 'sous-le-plus-haut', stock_actuel: 9, seuil_alerte: 3 },
    { id: 'bien-au-dessus', stock_actuel: 11, seuil_alerte: 3 },
    { id: 'egal', stock_actuel: 7, seuil_alerte: 7 },
    // Most of a shop's articles are well stocked: the ranges then hold few of them.
    ...Array.from({ length: 12 }, (_, i) => ({ id: `plein-${i}`, stock_actuel: 50 + i, seuil_alerte: 2 })),
  ];
  const BAS = [
    'egal',
    'infini',
    'negatif-sans-seuil',
    'seuil-texte',
    'texte-sous',
    'vide',
    'zero-sans-seuil',
  ];

  it.each([
    { cas: 'every stock indexed', ajout: [], attendus: BAS, entieres: 0 },
    {
      cas: 'a stock missing',
      ajout: [{ id: 'sans-stock', seuil_alerte: 2 }],
      attendus: [...BAS, 'sans-stock'].sort(),
      entieres: 1,
    },
    {
      cas: 'a stock left null',
      ajout: [{ id: 'stock-nul', stock_actuel: null }],
      attendus: [...BAS, 'stock-nul'].sort(),
      entieres: 1,
    },
  ])('$cas: the same articles as a whole read', async ({ ajout, attendus, entieres }) => {
    const db = nouvelleBase();
    const lectures = espionnerLectures(db, 'stocks_materiel');
    const articles = tableParNom(db, 'stocks_materiel');
    await articles.bulkPut([...ARTICLES_INDEXES, ...ajout]);
    const lus = await lireEnregistrementsFiltres(db, 'stocks_materiel', [{ type: 'stockBas' }], false);
    expect(lectures.entieres).toBe(entieres);
    const entiere = (await articles.toArray()).filter((e) => correspondFiltre({ type: 'stockBas' }, e));
    expect(ids(lus)).toEqual(ids(entiere));
    expect(ids(lus)).toEqual(attendus);
    db.close();
  });
});
