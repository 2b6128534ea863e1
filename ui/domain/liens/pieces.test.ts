import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../definition';
import {
  chercherArticles,
  coutPieces,
  margeTicket,
  piecesPosees,
  preparerAjoutPiece,
  preparerRetraitPiece,
  sousSeuil,
} from './pieces';

const ram: Enregistrement = {
  id: 'A-1',
  code_article: 'ART-2026-0001',
  designation: 'Barrette RAM 8 Go',
  stock_actuel: 8,
  seuil_alerte: 2,
  prix_unitaire: 12000,
  version_enregistrement: 4,
  op_uuid: 'o-a',
};
const ticket: Enregistrement = {
  id: 'T-1',
  numero_ticket: 'INT-2026-0001',
  montant_total: 50000,
  version_enregistrement: 2,
  op_uuid: 'o-t',
  modifie_le: '2026-12-01T08:00:00.000Z',
  client_id: 'C-9',
};

describe('fitting a part', () => {
  it('moves the line onto the ticket and the quantity off the stock, both checked by version', () => {
    const r = preparerAjoutPiece(ticket, ram, 3, 'L-1');
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const [t, a] = r.changements;
    expect(t).toMatchObject({ type: 'upsert', table: 'interventions_it', versionBase: 2 });
    expect(a).toMatchObject({ type: 'upsert', table: 'stocks_materiel', versionBase: 4 });
    if (t.type !== 'upsert' || a.type !== 'upsert') return;
    // The envelope is the store's to write again; other keys (a link) are kept.
    expect(t.record).not.toHaveProperty('op_uuid');
    expect(t.record).not.toHaveProperty('version_enregistrement');
    expect(t.record.client_id).toBe('C-9');
    expect(piecesPosees(t.record)).toEqual([
      {
        ligne: 'L-1',
        article_id: 'A-1',
        code_article: 'ART-2026-0001',
        designation: 'Barrette RAM 8 Go',
        quantite: 3,
        prix_achat: 12000,
      },
    ]);
    expect(a.record.stock_actuel).toBe(5);
    expect(a.record).not.toHaveProperty('op_uuid');
  });

  it.each([
    [9, 'Stock insuffisant pour « Barrette RAM 8 Go » (ART-2026-0001) : il en reste 8.'],
    [0, 'La quantité doit être un nombre entier supérieur ou égal à 1.'],
    [1.5, 'La quantité doit être un nombre entier supérieur ou égal à 1.'],
  ])('refuses %s units with a message', (quantite, message) => {
    expect(preparerAjoutPiece(ticket, ram, quantite, 'L-1')).toEqual({ ok: false, message });
  });

  it('names what is left as 0, never below, when the stock was already short', () => {
    const r = preparerAjoutPiece(ticket, { ...ram, stock_actuel: -1 }, 1, 'L-1');
    expect(r).toEqual({
      ok: false,
      message: 'Stock insuffisant pour « Barrette RAM 8 Go » (ART-2026-0001) : il en reste 0.',
    });
  });
});

describe('removing a part', () => {
  const avecDeux = {
    ...ticket,
    pieces_posees: [
      {
        ligne: 'L-1',
        article_id: 'A-1',
        code_article: 'ART',
        designation: 'RAM',
        quantite: 2,
        prix_achat: 10,
      },
      {
        ligne: 'L-2',
        article_id: 'A-1',
        code_article: 'ART',
        designation: 'RAM',
        quantite: 1,
        prix_achat: 10,
      },
    ],
  };

  it('takes that line only off the ticket and puts its quantity back in stock', () => {
    const r = preparerRetraitPiece(avecDeux, 'L-1', ram);
    if (!r.ok) throw new Error(r.message);
    const [t, a] = r.changements;
    if (t.type !== 'upsert' || a.type !== 'upsert') throw new Error('upserts attendus');
    expect(piecesPosees(t.record).map((p) => p.ligne)).toEqual(['L-2']);
    expect(a.record.stock_actuel).toBe(10);
  });

  it('removes the line alone when the article is gone', () => {
    const r = preparerRetraitPiece(avecDeux, 'L-2', null);
    expect(r.ok && r.changements.map((c) => c.table)).toEqual(['interventions_it']);
  });

  it('says so when the line was removed meanwhile', () => {
    expect(preparerRetraitPiece(avecDeux, 'L-9', ram)).toEqual({
      ok: false,
      message: "Cette pièce n'est plus sur le ticket.",
    });
  });
});

describe('what the parts cost', () => {
  it.each<[string, unknown, number, number]>([
    ['no parts', undefined, 0, 50000],
    [
      'two lines',
      [
        { ligne: 'a', article_id: 'A', quantite: 2, prix_achat: 12000 },
        { ligne: 'b', article_id: 'B', quantite: '1', prix_achat: '3000' },
      ],
      27000,
      23000,
    ],
    ['a damaged value', 'RAM posée', 0, 50000],
    [
      'lines missing their ids or quantity',
      [{ quantite: 2 }, { ligne: 'x', article_id: 'A', quantite: 0 }],
      0,
      50000,
    ],
    [
      'parts dearer than the job',
      [{ ligne: 'a', article_id: 'A', quantite: 1, prix_achat: 60000 }],
      60000,
      -10000,
    ],
  ])('%s', (_, pieces, cout, marge) => {
    const t = { ...ticket, pieces_posees: pieces };
    expect(coutPieces(t)).toBe(cout);
    expect(margeTicket(t)).toBe(marge);
  });
});

describe('articles', () => {
  it.each([
    [2, 2, true],
    [1, 2, true],
    [3, 2, false],
    ['', '', true],
  ])('stock %s with threshold %s is under it: %s', (stock, seuil, attendu) => {
    expect(sousSeuil({ stock_actuel: stock, seuil_alerte: seuil })).toBe(attendu);
  });

  it('finds articles by code or designation, accents and case ignored', () => {
    const articles = [
      ram,
      { id: 'A-2', code_article: 'ART-2026-0002', designation: 'Écran 15,6 pouces' },
      { id: 'A-3', code_article: 'SSD-512', designation: 'Disque SSD 512 Go' },
    ];
    expect(chercherArticles(articles, 'ecran').map((a) => a.id)).toEqual(['A-2']);
    expect(chercherArticles(articles, 'ssd-5').map((a) => a.id)).toEqual(['A-3']);
    expect(chercherArticles(articles, '  ').map((a) => a.id)).toEqual(['A-1', 'A-3', 'A-2']);
  });
});
