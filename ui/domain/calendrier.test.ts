import { describe, expect, it } from 'vitest';
import { decalageDebutMois, grilleMois, jourActif, moisAOuvrir } from './calendrier';

describe('month grid', () => {
  it.each([
    // 1 November 2026 is a Sunday, 1 June 2026 a Monday, 1 February 2024 a Thursday.
    [2026, 11, 6, 30],
    [2026, 6, 0, 30],
    [2024, 2, 3, 29],
    [2026, 2, 6, 28],
    [1920, 1, 3, 31],
    [2050, 12, 3, 31],
  ])('%i-%i starts with %i blank cells and has %i days', (annee, mois, blancs, jours) => {
    expect(decalageDebutMois(annee, mois)).toBe(blancs);
    const grille = grilleMois(annee, mois);
    expect(grille.slice(0, blancs).every((c) => c === null)).toBe(true);
    expect(grille.slice(blancs)).toEqual(Array.from({ length: jours }, (_, i) => i + 1));
  });
});

describe('moisAOuvrir', () => {
  const aujourdhui = new Date(2026, 11, 14);

  it.each([
    ['20/11/2024', { annee: 2024, mois: 11 }],
    ['', { annee: 2026, mois: 12 }],
    ['31/02/2024', { annee: 2026, mois: 12 }],
    ['20/11', { annee: 2026, mois: 12 }],
    // Dates typed outside the years the calendar offers open on its nearest year.
    ['15/03/1905', { annee: 1920, mois: 3 }],
    ['15/03/2099', { annee: 2050, mois: 3 }],
  ])('for %j opens on %j', (valeur, attendu) => {
    expect(moisAOuvrir(valeur, aujourdhui)).toEqual(attendu);
  });
});

describe('jourActif', () => {
  it.each([
    ['20/11/2026', 2026, 11, 20],
    ['20/11/2026', 2026, 10, null],
    ['20/11/2026', 2025, 11, null],
    ['20/11', 2026, 11, null],
  ])('%j in %i-%i marks %j', (valeur, annee, mois, jour) => {
    expect(jourActif(valeur, { annee, mois })).toBe(jour);
  });
});
