import { describe, expect, it } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import type { DescriptionDocument, Orientation } from '../types';
import { borneFeuille, paginer } from './pagination';

function description(n: number, orientation: Orientation, signable = true): DescriptionDocument {
  return {
    titre: 'État — Essai',
    dateDocument: '14/12/2026',
    structure: { ...PROFIL_PAR_DEFAUT },
    entetes: ['N°', 'Montant'],
    lignes: Array.from({ length: n }, (_, i) => [String(i + 1), '100 FCFA']),
    ligneTotaux: n > 1 ? [`TOTAL (${n})`, `${n * 100} FCFA`] : undefined,
    signable,
    orientation,
  };
}

describe('viewer pagination', () => {
  it('cuts 17 portrait rows into 16 and 1, with totals and signature on the second sheet only', () => {
    const feuilles = paginer(description(17, 'portrait'));
    expect(feuilles.map((f) => f.lignes.length)).toEqual([16, 1]);
    expect(feuilles.map((f) => [f.index + 1, f.total])).toEqual([
      [1, 2],
      [2, 2],
    ]);
    expect(feuilles[0].ligneTotaux).toBeUndefined();
    expect(feuilles[0].signature).toBe(false);
    expect(feuilles[1].ligneTotaux?.[0]).toBe('TOTAL (17)');
    expect(feuilles[1].signature).toBe(true);
    expect(feuilles[1].lignes[0][0]).toBe('17');
    expect(feuilles[1].debut).toBe(16);
  });

  it.each([
    [10, 'landscape', 1],
    [11, 'landscape', 2],
    [16, 'portrait', 1],
    [0, 'portrait', 1],
    [0, 'landscape', 1],
    [33, 'portrait', 3],
  ] as const)('%i rows in %s give %i sheet(s)', (n, orientation, attendu) => {
    expect(paginer(description(n, orientation))).toHaveLength(attendu);
  });

  it('draws no signature on a document that is not signable', () => {
    expect(paginer(description(3, 'portrait', false))[0].signature).toBe(false);
  });

  it.each([
    [5, 2, 1],
    [-1, 2, 0],
    [Number.NaN, 3, 0],
    [4, 0, 0],
  ])('keeps sheet index %d inside %d sheets as %d', (index, total, attendu) => {
    expect(borneFeuille(index, total)).toBe(attendu);
  });
});
