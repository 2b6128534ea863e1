import { describe, expect, it } from 'vitest';
import { stockageMemoire, type Stockage } from '../store/stockage';
import {
  CLE_ORIENTATION,
  definirOrientation,
  lireMemoireOrientation,
  orientationDe,
  reinitialiserOrientations,
} from './orientation';

const DEFAUTS = {
  fiche: 'portrait',
  liste: 'landscape',
  vierge: 'landscape',
  contrat: 'portrait',
  derniere: 'portrait',
};

describe('orientation memory', () => {
  it.each([
    ['nothing stored', undefined, DEFAUTS],
    ['unreadable JSON', '{fiche:', DEFAUTS],
    ['a list instead of an object', '["landscape"]', DEFAUTS],
    [
      'a liste field outside the two orientations',
      JSON.stringify({ fiche: 'landscape', liste: 'horizontal', vierge: 'portrait', derniere: 'landscape' }),
      { ...DEFAUTS, fiche: 'landscape', vierge: 'portrait', derniere: 'landscape' },
    ],
  ])('reads %s field by field over the defaults', (_cas, stocke, attendu) => {
    const s = stockageMemoire(stocke === undefined ? {} : { [CLE_ORIENTATION]: stocke });
    expect(lireMemoireOrientation(s)).toEqual(attendu);
  });

  it('stores Paysage for fiche as fiche and derniere, keeping the other kinds', () => {
    const s = stockageMemoire({ [CLE_ORIENTATION]: JSON.stringify({ ...DEFAUTS, vierge: 'portrait' }) });
    const m = definirOrientation(s, 'fiche', 'landscape');
    expect(m).toEqual({ ...DEFAUTS, vierge: 'portrait', fiche: 'landscape', derniere: 'landscape' });
    expect(JSON.parse(s.contenu.get(CLE_ORIENTATION)!)).toEqual(m);
    expect(orientationDe(s, 'fiche')).toBe('landscape');
    expect(orientationDe(s, 'liste')).toBe('landscape');
  });

  it('reset removes the key and gives the recommendations back', () => {
    const s = stockageMemoire();
    definirOrientation(s, 'liste', 'portrait');
    expect(reinitialiserOrientations(s)).toEqual(DEFAUTS);
    expect(s.contenu.has(CLE_ORIENTATION)).toBe(false);
  });

  it('keeps working in memory when the storage refuses reads and writes', () => {
    const casse: Stockage = {
      getItem: () => {
        throw new Error('refusé');
      },
      setItem: () => {
        throw new Error('plein');
      },
      removeItem: () => {
        throw new Error('refusé');
      },
    };
    expect(definirOrientation(casse, 'vierge', 'portrait')).toEqual({
      ...DEFAUTS,
      vierge: 'portrait',
      derniere: 'portrait',
    });
    expect(lireMemoireOrientation(casse)).toEqual(DEFAUTS);
    expect(reinitialiserOrientations(casse)).toEqual(DEFAUTS);
  });
});
