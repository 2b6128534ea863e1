import { describe, expect, it } from 'vitest';
import {
  AUCUN_CHANGEMENT,
  TAILLE_JOURNAL_CHANGEMENTS,
  aRelire,
  ajouterChangements,
  changementsInconnus,
} from './changementsExternes';

const T = 'interventions_it';

describe('the log of changes made elsewhere', () => {
  it('names, per table, the records changed since the version a list last read', () => {
    let c = ajouterChangements(AUCUN_CHANGEMENT, [{ table: T, id: 'a' }]);
    c = ajouterChangements(c, [
      { table: T, id: 'b' },
      { table: 'caisse_it', id: 'k' },
      { table: T, id: 'a' },
    ]);
    expect(c.version).toBe(2);
    expect(aRelire(c, T, 0)).toEqual(['a', 'b']);
    expect(aRelire(c, T, 1)).toEqual(['b', 'a']);
    expect(aRelire(c, 'caisse_it', 1)).toEqual(['k']);
    expect(aRelire(c, 'clients_parcs', 1)).toEqual([]);
    expect(aRelire(c, T, 2)).toEqual([]);
    expect(ajouterChangements(c, [])).toBe(c);
  });

  it('sends a list read everything when the changes it missed fell out of the log, or are unknown', () => {
    let c = AUCUN_CHANGEMENT;
    for (let i = 0; i < TAILLE_JOURNAL_CHANGEMENTS + 10; i += 1)
      c = ajouterChangements(c, [{ table: T, id: `r${i}` }]);
    expect(c.recents).toHaveLength(TAILLE_JOURNAL_CHANGEMENTS);
    // Versions 11 and later are all still there.
    expect(aRelire(c, T, 9)).toBe('tout');
    expect(aRelire(c, T, 10)).toHaveLength(TAILLE_JOURNAL_CHANGEMENTS);
    expect(aRelire(c, T, c.version - 1)).toEqual([`r${TAILLE_JOURNAL_CHANGEMENTS + 9}`]);
    // A batch cut in the middle: its first half is lost, so a list just before it reads all.
    const lot = ajouterChangements(
      c,
      Array.from({ length: TAILLE_JOURNAL_CHANGEMENTS + 1 }, (_, i) => ({ table: T, id: `z${i}` })),
    );
    expect(aRelire(lot, T, c.version)).toBe('tout');
    expect(aRelire(changementsInconnus(3), T, 2)).toBe('tout');
    expect(aRelire(changementsInconnus(3), T, 3)).toEqual([]);
  });
});
