import { describe, expect, it } from 'vitest';
import {
  avecCoupures,
  COUPURE,
  largeursTableau,
  partagerLargeurs,
  pourcentagesColonnes,
  type Mesure,
} from './largeurs';

/** Every character one unit wide: widths read as character counts. */
const parCaractere: Mesure = (t) => [...t].length;
const somme = (v: number[]) => v.reduce((a, b) => a + b, 0);

describe('sharing the width among columns', () => {
  it.each([
    [
      'everything fits: each gets its longest line, the spare shared in proportion',
      [
        [2, 10],
        [5, 30],
      ],
      80,
      [20, 60],
    ],
    [
      'short columns get their whole line first, the long one takes the rest',
      [
        [8, 10],
        [10, 12],
        [10, 200],
      ],
      60,
      [10, 12, 38],
    ],
    [
      'minimums too wide together: scaled down',
      [
        [40, 50],
        [60, 90],
      ],
      50,
      [20, 30],
    ],
  ])('%s', (_, colonnes, disponible, attendu) => {
    const largeurs = partagerLargeurs(
      colonnes.map(([min, max]) => ({ min, max })),
      disponible,
    );
    expect(largeurs.map((l) => Math.round(l))).toEqual(attendu);
    expect(somme(largeurs)).toBeCloseTo(disponible, 6);
  });

  it('one very long word cannot claim more than its share as a minimum: every column keeps room', () => {
    const lignes = [['INT-1', 'x'.repeat(100), '14/12/2026']];
    const largeurs = largeursTableau({ entetes: ['N°', 'Client', 'Date'], lignes }, 60, parCaractere);
    expect(somme(largeurs)).toBeCloseTo(60, 6);
    expect(largeurs[0]).toBeGreaterThanOrEqual(5);
    expect(largeurs[2]).toBeGreaterThanOrEqual(10);
  });

  it('fixed percentages are kept; the HTML renditions get percentages summing to 100', () => {
    const t = {
      entetes: ['Rubrique', 'Information'],
      lignes: [['a', 'b']],
      largeursColonnes: ['34%', '66%'],
    };
    expect(largeursTableau(t, 200, parCaractere)).toEqual([68, 132]);
    expect(pourcentagesColonnes(t, 60)).toEqual(['34.00%', '66.00%']);
    const libres = pourcentagesColonnes({ entetes: ['N°', 'Adresse'], lignes: [['1', 'y'.repeat(300)]] }, 60);
    expect(somme(libres.map((p) => parseFloat(p)))).toBeCloseTo(100, 1);
  });
});

describe('break points in long words', () => {
  const enMorceaux = (t: string) => t.split(/[ \u200B]/);

  it.each([
    ['a word that fits is left alone', 'Client fidèle', 20, 'Client fidèle'],
    ['an amount held by no-break spaces stays whole', '100\u00A0000\u00A0FCFA', 20, '100\u00A0000\u00A0FCFA'],
    [
      'an address breaks after its separators',
      'service.technique@exemple.cg',
      12,
      `service.${COUPURE}technique@${COUPURE}exemple.${COUPURE}cg`,
    ],
  ])('%s', (_, texte, largeur, attendu) => {
    expect(avecCoupures(texte, largeur, parCaractere)).toBe(attendu);
  });

  it('a 100-character word is cut into pieces that each fit, the text otherwise unchanged', () => {
    const mot = 'abcdefghij'.repeat(10);
    const resultat = avecCoupures(`Réf ${mot} fin`, 12, parCaractere);
    expect(resultat.replaceAll(COUPURE, '')).toBe(`Réf ${mot} fin`);
    for (const morceau of enMorceaux(resultat)) expect(morceau.length).toBeLessThanOrEqual(12);
  });
});
