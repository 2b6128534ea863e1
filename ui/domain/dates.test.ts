import { describe, expect, it } from 'vitest';
import {
  dateDuJour,
  isoVersDate,
  masquerSaisieDate,
  segmentSousCurseur,
  validerDate,
  verifierDateEnSaisie,
  verifierDateEnSortie,
} from './dates';

const FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
const JOUR = 'Le jour doit être compris entre 01 et 31.';
const MOIS = 'Le mois doit être compris entre 01 et 12.';
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';

describe('validerDate', () => {
  it.each([
    ['20/11/2026', '2026-11-20'],
    ['29/02/2024', '2024-02-29'],
    ['29/02/2000', '2000-02-29'],
    ['01/01/1900', '1900-01-01'],
    ['01/01/2100', '2100-01-01'],
    ['31/12/2026', '2026-12-31'],
    ['  05/06/2026 ', '2026-06-05'],
  ])('accepts %j as %s', (texte, iso) => {
    expect(validerDate(texte)).toEqual({ valide: true, iso });
  });

  it.each([
    ['1/1/2026', FORMAT],
    ['20-11-2026', FORMAT],
    ['20/11/26', FORMAT],
    ['', FORMAT],
    ['2026-11-20', FORMAT],
    ['20/11/2026x', FORMAT],
    ['٢٠/١١/٢٠٢٦', FORMAT],
    ['01/13/2026', MOIS],
    ['00/13/2026', MOIS],
    ['15/00/2026', MOIS],
    ['01/01/1899', ANNEE],
    ['01/01/2101', ANNEE],
    ['29/02/2026', "La date 29/02/2026 n'existe pas dans le calendrier."],
    ['29/02/1900', "La date 29/02/1900 n'existe pas dans le calendrier."],
    ['31/04/2026', "La date 31/04/2026 n'existe pas dans le calendrier."],
    ['31/02/2026', "La date 31/02/2026 n'existe pas dans le calendrier."],
    ['00/01/2026', "La date 00/01/2026 n'existe pas dans le calendrier."],
    ['32/01/2026', "La date 32/01/2026 n'existe pas dans le calendrier."],
    [' 31/04/2026  ', "La date 31/04/2026 n'existe pas dans le calendrier."],
  ])('refuses %j with its message', (texte, message) => {
    expect(validerDate(texte)).toEqual({ valide: false, message });
  });
});

describe('masquerSaisieDate', () => {
  it.each([
    ['', ''],
    ['2', '2'],
    ['20', '20'],
    ['201', '20/1'],
    ['2011', '20/11'],
    ['20112', '20/11/2'],
    ['2011202', '20/11/202'],
    ['20112026', '20/11/2026'],
    ['201120269', '20/11/2026'],
    // Deleting a slash leaves the digits, and the slash comes back.
    ['2011/2026', '20/11/2026'],
    ['20/112026', '20/11/2026'],
    ['20.11.2026', '20/11/2026'],
    ['ab20cd11', '20/11'],
    ['2026-11-20', '20/11/2026'],
    [' 2026-11-20T08:30:00Z', '20/11/2026'],
    ['2026-1-20', '20/26/120'],
  ])('%j becomes %j', (brut, masque) => {
    expect(masquerSaisieDate(brut)).toBe(masque);
  });
});

describe('isoVersDate', () => {
  it.each([
    ['2026-11-20', '20/11/2026'],
    [' 2026-11-20 ', '20/11/2026'],
    ['2026-11-20T10:15:00.000Z', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    ['2026-11', '2026-11'],
    ['', ''],
  ])('%j gives %j', (texte, date) => {
    expect(isoVersDate(texte)).toBe(date);
  });
});

describe('verifierDateEnSaisie', () => {
  it.each([
    ['', true, OBLIGATOIRE],
    ['   ', true, OBLIGATOIRE],
    ['3', true, null],
    ['32', true, JOUR],
    ['00', false, JOUR],
    ['31', true, null],
    ['31/1', true, null],
    ['31/13', true, MOIS],
    ['31/00', true, MOIS],
    ['32/13', true, JOUR],
    ['31/12/20', true, null],
    ['31/12/189', true, null],
    ['31/12/1899', true, ANNEE],
    ['31/04/2026', true, "La date 31/04/2026 n'existe pas dans le calendrier."],
    ['30/04/2026', true, null],
  ])('%j (required %s) gives %j', (texte, obligatoire, message) => {
    const resultat = verifierDateEnSaisie(texte, obligatoire);
    expect(resultat.valide ? null : resultat.message).toBe(message);
  });

  it('lets an optional empty field pass', () => {
    expect(verifierDateEnSaisie('', false)).toEqual({ valide: true });
  });
});

describe('verifierDateEnSortie', () => {
  it.each([
    ['', true, OBLIGATOIRE],
    ['', false, null],
    ['20/11', false, FORMAT],
    ['20/11/2026', true, null],
  ])('%j (required %s) gives %j', (texte, obligatoire, message) => {
    const resultat = verifierDateEnSortie(texte, obligatoire);
    expect(resultat.valide ? null : resultat.message).toBe(message);
  });
});

describe('dateDuJour', () => {
  it.each([
    [new Date(2026, 0, 5, 0, 0, 1), '05/01/2026'],
    [new Date(2026, 10, 20, 23, 59, 59), '20/11/2026'],
    [new Date(2024, 1, 29, 12), '29/02/2024'],
  ])('writes the local day of %s as %s', (maintenant, texte) => {
    expect(dateDuJour(maintenant)).toBe(texte);
  });

  it('gives a valid date for now', () => {
    expect(validerDate(dateDuJour()).valide).toBe(true);
  });
});

describe('segmentSousCurseur', () => {
  it.each([
    [0, [0, 2]],
    [2, [0, 2]],
    [3, [3, 5]],
    [5, [3, 5]],
    [6, [6, 10]],
    [10, [6, 10]],
  ])('caret at %i selects %j', (position, segment) => {
    expect(segmentSousCurseur(position)).toEqual(segment);
  });
});
