import { describe, expect, it } from 'vitest';
import { PAYS, libellePays, trouverPays } from './pays';

describe('country table', () => {
  it('lists the thirteen countries in their fixed order', () => {
    expect(PAYS.map((p) => p.code)).toEqual([
      'CM',
      'CF',
      'CG',
      'GA',
      'TD',
      'BJ',
      'BF',
      'CI',
      'ML',
      'NE',
      'SN',
      'TG',
      'CD',
    ]);
  });

  it('writes FCFA for the XAF and XOF zones and CDF for the Democratic Republic of the Congo', () => {
    for (const p of PAYS) expect(p.deviseAffichee).toBe(p.devise === 'CDF' ? 'CDF' : 'FCFA');
  });

  it.each([
    ['CM', 'Cameroun', '+237', 'XAF'],
    ['SN', 'Sénégal', '+221', 'XOF'],
    ['CI', "Côte d'Ivoire", '+225', 'XOF'],
    ['CD', 'République démocratique du Congo', '+243', 'CDF'],
  ])('finds %s', (code, nom, indicatif, devise) => {
    expect(trouverPays(code)).toMatchObject({ code, nom, indicatif, devise });
  });

  it.each([['FR'], ['cm'], [''], [undefined], [null]])(
    'falls back to the Republic of the Congo for %j',
    (code) => {
      expect(trouverPays(code)).toEqual({
        nom: 'République du Congo',
        code: 'CG',
        indicatif: '+242',
        devise: 'XAF',
        deviseAffichee: 'FCFA',
      });
    },
  );

  it.each([
    ['CM', 'Cameroun (+237 — FCFA)'],
    ['CD', 'République démocratique du Congo (+243 — CDF)'],
  ])('shows %s in a choice list as %j', (code, texte) => {
    expect(libellePays(trouverPays(code))).toBe(texte);
  });
});
