import { describe, expect, it } from 'vitest';
import { MODULES } from '../definitions';
import type { Enregistrement } from '../definition';
import { calculerAttente, calculerCreances, STATUT_ATELIER, STATUT_DIAGNOSTIC, STATUT_PRET } from './attente';
import { calculerCaisseDuJour } from './caisse';
import { champCode, trouverParCode } from './code';
import { correspondFiltre, MODE_NON_PRECISE, type FiltreListe } from './filtres';
import { joursDepuis } from './jours';
import { messageAppareilPret } from './message';
import { creerRafale } from './rafale';
import { etatSauvegardeAffiche } from './sauvegarde';
import { calculerStockBas } from './stock';

// Local noon, so no time zone moves the day.
const jour = (a: number, m: number, j: number, h = 12) => new Date(a, m - 1, j, h);
const [TICKETS, , ARTICLES, , CAISSE] = MODULES;

describe('days waiting since a drop-off', () => {
  it.each([
    ['15/12/2026', jour(2026, 12, 15), 0],
    ['14/12/2026', jour(2026, 12, 15, 0), 1],
    ['30/11/2026', jour(2026, 12, 1), 1],
    ['28/02/2026', jour(2026, 3, 1), 1],
    ['28/02/2024', jour(2024, 3, 1), 2],
    ['31/12/2025', jour(2026, 1, 1, 23), 1],
    ['01/01/2026', jour(2026, 12, 31), 364],
    ['20/12/2026', jour(2026, 12, 15), 0],
    ['31/11/2026', jour(2026, 12, 15), null],
    ['', jour(2026, 12, 15), null],
    [undefined, jour(2026, 12, 15), null],
  ])('from %j to %s: %j', (date, maintenant, attendu) => {
    expect(joursDepuis(date, maintenant)).toBe(attendu);
  });
});

const ticket = (numero: string, statut: string, depot: string, reste: unknown = 0): Enregistrement => ({
  id: numero,
  numero_ticket: numero,
  statut,
  date_depot: depot,
  reste_a_payer: reste,
});

describe('what waits, by status', () => {
  const tickets = [
    ticket('T5', STATUT_PRET, '01/12/2026', 5000),
    ticket('T1', STATUT_DIAGNOSTIC, '10/12/2026'),
    ticket('T2', STATUT_DIAGNOSTIC, '28/11/2026'),
    ticket('T3', STATUT_DIAGNOSTIC, 'pas une date'),
    ticket('T4', STATUT_DIAGNOSTIC, '28/11/2026'),
    ticket('T6', STATUT_DIAGNOSTIC, '14/12/2026'),
    ticket('T7', 'Restitué & Soldé (Garanti)', '01/01/2026', 1000),
    ticket('T8', 'diagnostic en cours', '01/01/2026'),
  ];
  const groupes = calculerAttente(tickets, jour(2026, 12, 15));

  it('counts every open status, in their order, the closed and misspelt ones aside', () => {
    expect(groupes.map((g) => [g.statut, g.nombre])).toEqual([
      [STATUT_DIAGNOSTIC, 5],
      [STATUT_ATELIER, 0],
      [STATUT_PRET, 1],
    ]);
  });

  it('names the oldest first, ties by number, an unreadable date after the readable ones', () => {
    expect(groupes[0].plusAnciens.map((t) => [t.ticket.numero_ticket, t.jours])).toEqual([
      ['T2', 17],
      ['T4', 17],
      ['T1', 5],
    ]);
    const seul = calculerAttente([ticket('T3', STATUT_ATELIER, '??')], jour(2026, 12, 15));
    expect(seul[1].plusAnciens).toEqual([{ ticket: expect.objectContaining({ id: 'T3' }), jours: null }]);
  });

  it('owes the balances above zero whatever the status, with their total and the oldest', () => {
    const c = calculerCreances(
      [
        ...tickets,
        ticket('T9', STATUT_PRET, '02/12/2026', '2500'),
        ticket('T10', STATUT_PRET, '01/12/2026', -3),
      ],
      jour(2026, 12, 15),
    );
    expect(c.nombre).toBe(3);
    expect(c.total).toBe(8500);
    expect(c.plusAnciens.map((t) => t.ticket.id)).toEqual(['T7', 'T5', 'T9']);
  });
});

describe('articles running out', () => {
  const article = (code: string, stock: unknown, seuil: unknown): Enregistrement => ({
    id: code,
    code_article: code,
    stock_actuel: stock,
    seuil_alerte: seuil,
  });
  it.each([
    ['under', 2, 5, true],
    ['equal', 3, 3, true],
    ['over', 4, 3, false],
    ['zero and zero', 0, 0, true],
    ['negative stock', -1, 0, true],
    ['typed as text', '2', '2', true],
    ['no threshold, some stock', 1, undefined, false],
  ])('%s: stock %j, threshold %j → %s', (_, stock, seuil, bas) => {
    expect(calculerStockBas([article('A', stock, seuil)]).nombre).toBe(bas ? 1 : 0);
    expect(correspondFiltre({ type: 'stockBas' }, article('A', stock, seuil))).toBe(bas);
  });

  it('names the furthest under first and counts them all', () => {
    const r = calculerStockBas(
      [article('A', 2, 3), article('B', 0, 5), article('C', 9, 3), article('D', 1, 2), article('E', 0, 1)],
      2,
    );
    expect(r.nombre).toBe(4);
    expect(r.articles.map((a) => a.id)).toEqual(['B', 'A']);
  });
});

describe("today's cash", () => {
  const op = (id: string, date: string, mode: unknown, entree: unknown, sortie: unknown): Enregistrement => ({
    id,
    date_operation: date,
    mode_paiement: mode,
    montant_entree: entree,
    montant_sortie: sortie,
  });
  const operations = [
    op('1', '15/12/2026', 'Espèces', 10000, 0),
    op('2', '15/12/2026', 'Wave', 5000, 0),
    op('3', '15/12/2026', 'Espèces', 0, 2500),
    op('4', '14/12/2026', 'Espèces', 99999, 0),
    op('5', '15/12/2026', '', 700, 0),
    op('6', '15/12/2026', 'Espèces', '1500', 'x'),
  ];

  it('sums receipts and expenses by mode, in the modes order, other days aside', () => {
    const c = calculerCaisseDuJour(operations, '15/12/2026', ['Espèces', 'MTN Mobile Money', 'Wave']);
    expect(c.lignes).toEqual([
      { mode: 'Espèces', nombre: 3, entrees: 11500, sorties: 2500 },
      { mode: 'Wave', nombre: 1, entrees: 5000, sorties: 0 },
      { mode: MODE_NON_PRECISE, nombre: 1, entrees: 700, sorties: 0 },
    ]);
    expect([c.nombre, c.entrees, c.sorties]).toEqual([5, 17200, 2500]);
  });

  it.each<[FiltreListe, string[]]>([
    [{ type: 'jour', date: '15/12/2026' }, ['1', '2', '3', '5', '6']],
    [{ type: 'jour', date: '15/12/2026', mode: 'Espèces' }, ['1', '3', '6']],
    [{ type: 'jour', date: '15/12/2026', mode: MODE_NON_PRECISE }, ['5']],
    [{ type: 'jour', date: '13/12/2026' }, []],
  ])('the list filter %j holds the operations the figures count', (filtre, ids) => {
    expect(operations.filter((o) => correspondFiltre(filtre, o)).map((o) => o.id)).toEqual(ids);
  });
});

describe('the last backup', () => {
  const maintenant = new Date('2026-12-15T10:00:00Z');
  it.each([
    ['never', {}, null, true, 'Aucune sauvegarde enregistrée sur ce PC'],
    [
      'minutes ago',
      { derniereReussie: '2026-12-15T09:30:00Z' },
      0,
      false,
      "Dernière sauvegarde il y a moins d'une heure",
    ],
    ['hours ago', { derniereReussie: '2026-12-14T20:00:00Z' }, 0, false, 'Dernière sauvegarde il y a 14 h'],
    ['one day', { derniereReussie: '2026-12-14T09:00:00Z' }, 1, false, 'Dernière sauvegarde il y a 1 jour'],
    [
      'just under 3 days',
      { derniereReussie: '2026-12-12T10:00:01Z' },
      2,
      false,
      'Dernière sauvegarde il y a 2 jours',
    ],
    ['3 days', { derniereReussie: '2026-12-12T10:00:00Z' }, 3, true, 'Dernière sauvegarde il y a 3 jours'],
    [
      'a clock set back',
      { derniereReussie: '2026-12-16T10:00:00Z' },
      0,
      false,
      "Dernière sauvegarde il y a moins d'une heure",
    ],
    [
      'an unreadable time',
      { derniereReussie: 'hier' },
      null,
      true,
      'Aucune sauvegarde enregistrée sur ce PC',
    ],
  ])('%s', (_, etat, jours, alerte, texte) => {
    expect(etatSauvegardeAffiche(etat, maintenant)).toEqual({ jours, alerte, texte });
  });

  it('carries the failure of the last automatic backup beside the age', () => {
    const r = etatSauvegardeAffiche(
      { derniereReussie: '2026-12-14T10:00:00Z', dernierEchec: { message: 'Clé USB absente' } },
      maintenant,
    );
    expect(r).toMatchObject({ jours: 1, alerte: false, echec: 'Clé USB absente' });
  });
});

describe('the ready message', () => {
  it.each([
    [5000, 'Reste à régler au retrait : 5 000 FCFA.'],
    [0, 'Tout est réglé : rien à payer au retrait.'],
  ])('balance %j', (reste, ligne) => {
    const m = messageAppareilPret(
      {
        numero_ticket: 'ATLX-INT-007',
        nom_client: 'Mme Okemba',
        materiel_modele: 'HP 250 G8',
        reste_a_payer: reste,
      },
      'Atelier Central',
      'FCFA',
    );
    expect(m.split('\n')).toEqual([
      'Bonjour Mme Okemba,',
      "votre appareil est prêt (HP 250 G8) : vous pouvez venir le récupérer à l'atelier.",
      'Ticket n° ATLX-INT-007.',
      ligne,
      'Merci de votre confiance. Atelier Central',
    ]);
  });
});

describe('finding a record by its code', () => {
  it.each([
    [TICKETS, 'numero_ticket'],
    [MODULES[1], 'code_service'],
    [ARTICLES, 'code_article'],
    [MODULES[3], 'code_client'],
    [CAISSE, 'numero_piece'],
  ])('%#: the code field is %s', (def, cle) => {
    expect(champCode(def)).toBe(cle);
  });

  const tickets = [
    { id: '1', numero_ticket: 'ATLX-INT-001', observations: 'ATLX-INT-002' },
    { id: '2', numero_ticket: 'ATLX-INT-002' },
    { id: '3', numero_ticket: 'ATLX-INT-0021' },
    { id: '4', numero_ticket: 'dup' },
    { id: '5', numero_ticket: 'DUP ' },
  ];
  it.each([
    ['ATLX-INT-002', '2'],
    ['  atlx-int-002\t', '2'],
    ['ATLX-INT-00', null],
    ['ATLX-INT-0021', '3'],
    ['', null],
    ['DUP', null],
  ])('%j opens %j', (saisie, id) => {
    expect(trouverParCode(TICKETS, tickets, saisie)?.id ?? null).toBe(id);
  });
});

describe('a scanner burst', () => {
  function taper(touches: [string, number][]): (string | null)[] {
    const r = creerRafale();
    return touches.map(([c, t]) => r.touche(c, t)).filter((x) => x !== null);
  }
  const burst = (code: string, debut: number, pas = 10): [string, number][] => [
    ...[...code].map((c, i): [string, number] => [c, debut + i * pas]),
    ['Enter', debut + code.length * pas],
  ];
  it.each<[string, [string, number][], string[]]>([
    ['a fast code and Enter', burst('ATLX-INT-001', 1000), ['ATLX-INT-001']],
    ['a person typing', burst('ATLX-INT-001', 1000, 180), []],
    ['too short', burst('AB1', 1000), []],
    [
      'slow typing then a burst',
      [...burst('xy', 0, 300).slice(0, 2), ...burst('ART-003', 2000)],
      ['ART-003'],
    ],
    ['a pause before Enter', [...burst('ART-003', 0).slice(0, -1), ['Enter', 500]], []],
    [
      'Shift pressed for capitals',
      [...burst('ART', 0).slice(0, -1), ['Shift', 35], ...burst('-003', 40)],
      ['ART-003'],
    ],
    ['two scans in a row', [...burst('ART-003', 0), ...burst('ART-004', 1000)], ['ART-003', 'ART-004']],
  ])('%s', (_, touches, codes) => {
    expect(taper(touches)).toEqual(codes);
  });
});
