import { describe, expect, it } from 'vitest';
import { afficherNombre, grouperMilliers, lireNombreSaisi, reporterSelection } from './nombres';

describe('lireNombreSaisi', () => {
  it.each([
    ['1500', 1500],
    ['1 500', 1500],
    ['25 000', 25000],
    ['25\u00A0000', 25000],
    ['25\u202F000', 25000],
    ['\t 7 \n', 7],
    ['1,5', 15],
    ['1.5', 15],
    ['1,5,3', 153],
    ['1 234 567 FCFA', 1234567],
    ['-500', -500],
    ['007', 7],
    ['0', 0],
    ['', ''],
    ['   ', ''],
    ['-', ''],
    ['abc', ''],
    ['12-', ''],
    ['--5', ''],
    ['9'.repeat(400), ''],
  ])('%j gives %j', (texte, valeur) => {
    expect(lireNombreSaisi(texte)).toBe(valeur);
  });
});

describe('afficherNombre', () => {
  it.each([
    ['', false, ''],
    [undefined, false, ''],
    [null, true, ''],
    [1500, true, '1500'],
    [1500, false, '1 500'],
    [0, false, '0'],
    [999, false, '999'],
    [1000, false, '1 000'],
    [1234567, false, '1 234 567'],
    [-1500, false, '-1 500'],
    [1999.99, false, '1 999'],
    [-1999.99, false, '-1 999'],
    [-0.5, false, '0'],
    ['2500', false, '2 500'],
    ['2 500', false, '2 500'],
    ['12,75', false, '12'],
    ['abc', false, 'abc'],
    ['abc', true, 'abc'],
    [1e21, false, '1 000 000 000 000 000 000 000'],
  ])('%j (focused %s) shows %j', (valeur, focus, texte) => {
    expect(afficherNombre(valeur, focus)).toBe(texte);
  });
});

describe('grouperMilliers', () => {
  it.each([
    [0, '0'],
    [12, '12'],
    [123, '123'],
    [1234, '1 234'],
    [123456, '123 456'],
    [1234567, '1 234 567'],
  ])('%i is written %j', (n, texte) => {
    expect(grouperMilliers(n)).toBe(texte);
  });
});

describe('reporterSelection', () => {
  it.each([
    // A Tab selected the whole grouped text: the whole plain text is selected.
    ['25 000', 0, 6, '25000', [0, 5]],
    ['-1 500', 0, 6, '-1500', [0, 5]],
    ['1 999', 0, 5, '1999.99', [0, 7]],
    // A click between two digits lands between the same digits.
    ['25 000', 3, 3, '25000', [2, 2]],
    ['25 000', 2, 2, '25000', [2, 2]],
    ['1 234 567', 6, 6, '1234567', [4, 4]],
    ['-1 500', 1, 1, '-1500', [1, 1]],
    ['25 000', 6, 6, '25000', [5, 5]],
    // A dragged part keeps its digits.
    ['1 234 567', 2, 5, '1234567', [1, 4]],
    // Nothing shown, nothing to select.
    ['', 0, 0, '', [0, 0]],
  ])('%j selected %i–%i becomes %j selected %j', (affiche, debut, fin, brut, attendu) => {
    expect(reporterSelection(affiche, debut, fin, brut)).toEqual(attendu);
  });
});
