import { describe, expect, it } from 'vitest';
import { formaterMontant } from './monnaie';

describe('formaterMontant', () => {
  it.each([
    [0, undefined, '0 FCFA'],
    [999, undefined, '999 FCFA'],
    [1000, undefined, '1 000 FCFA'],
    [1234567.5, 'FCFA', '1 234 568 FCFA'],
    [195000, 'FCFA', '195 000 FCFA'],
    [-1500, 'CDF', '-1 500 CDF'],
    [2.5, 'FCFA', '3 FCFA'],
    [-2.5, 'FCFA', '-2 FCFA'],
    [-2.6, 'FCFA', '-3 FCFA'],
    [-0.4, 'FCFA', '0 FCFA'],
    [-0.5, 'FCFA', '0 FCFA'],
    [0.49999999999999994, 'FCFA', '0 FCFA'],
    ['40000', 'CDF', '40 000 CDF'],
    ['abc', undefined, '0 FCFA'],
    ['', undefined, '0 FCFA'],
    [null, undefined, '0 FCFA'],
    [undefined, undefined, '0 FCFA'],
    [Number.NaN, undefined, '0 FCFA'],
    [Number.POSITIVE_INFINITY, undefined, '0 FCFA'],
    [{}, undefined, '0 FCFA'],
    [1000, '', '1 000 FCFA'],
  ])('%j in %j is %j', (valeur, devise, texte) => {
    expect(formaterMontant(valeur, devise)).toBe(texte);
  });

  it('separates thousands with a plain space (U+0020)', () => {
    expect(formaterMontant(1234567)).toBe('1\u0020234\u0020567\u0020FCFA');
  });
});
