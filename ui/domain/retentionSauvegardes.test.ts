import { describe, expect, it } from 'vitest';
import { fichiersASupprimer, jourLocal, msDuNom, sauvegardeDueAuDemarrage } from './retentionSauvegardes';

/** A file name at a local date and time: [year, month (1–12), day, hour]. */
const nom = ([a, m, j, h]: readonly [number, number, number, number]) =>
  `atlx-sauvegarde-${new Date(a, m - 1, j, h).getTime()}.tekvor.json`;

describe('retention of the automatic backup files', () => {
  it.each([
    {
      cas: 'fewer files than days: all kept',
      fichiers: [
        [2026, 3, 2, 9],
        [2026, 3, 3, 9],
        [2026, 3, 4, 9],
      ],
      supprimes: [],
    },
    {
      cas: 'two files on one day: the morning one goes, the evening one stays',
      fichiers: [
        [2026, 3, 4, 8],
        [2026, 3, 4, 19],
      ],
      supprimes: [[2026, 3, 4, 8]],
    },
    {
      cas: 'ten daily files over two weeks: seven days kept, each week kept by its newest',
      fichiers: [
        [2026, 3, 2, 9],
        [2026, 3, 3, 9],
        [2026, 3, 4, 9],
        [2026, 3, 5, 9],
        [2026, 3, 6, 9],
        [2026, 3, 7, 9],
        [2026, 3, 8, 9],
        [2026, 3, 9, 9],
        [2026, 3, 10, 9],
        [2026, 3, 11, 9],
      ],
      // 5 to 11 March are the seven days; 9 to 11 March and 2 to 8 March are two weeks, kept by
      // their newest files (11 and Sunday 8 March). So Monday 2 to Wednesday 4 March go.
      supprimes: [
        [2026, 3, 2, 9],
        [2026, 3, 3, 9],
        [2026, 3, 4, 9],
      ],
    },
    {
      cas: 'across the year end: ISO week 1 of 2026 starts on Monday 29 December 2025',
      fichiers: [
        [2025, 12, 1, 9],
        [2025, 12, 8, 9],
        [2025, 12, 15, 9],
        [2025, 12, 22, 9],
        [2025, 12, 28, 22],
        [2025, 12, 29, 9],
        [2025, 12, 31, 9],
        [2026, 1, 1, 9],
        [2026, 1, 2, 9],
        [2026, 1, 3, 9],
        [2026, 1, 4, 9],
        [2026, 1, 5, 9],
      ],
      // Days kept: 5 Jan back to 29 Dec (7 days). Weeks kept: of 5 Jan, of 29 Dec (4 Jan), of
      // 22 Dec (28 Dec, a Sunday), of 15 Dec. So 1 and 8 December go, and 22 December (its week's
      // newest is the Sunday).
      supprimes: [
        [2025, 12, 1, 9],
        [2025, 12, 8, 9],
        [2025, 12, 22, 9],
      ],
    },
    {
      cas: 'one file a week for two months: four weeks kept',
      fichiers: [
        [2026, 1, 5, 9],
        [2026, 1, 12, 9],
        [2026, 1, 19, 9],
        [2026, 1, 26, 9],
        [2026, 2, 2, 9],
        [2026, 2, 9, 9],
        [2026, 2, 16, 9],
        [2026, 2, 23, 9],
      ],
      // Each is its own day too: the seven newest days keep all but the oldest.
      supprimes: [[2026, 1, 5, 9]],
    },
  ] as const)('$cas', ({ fichiers, supprimes }) => {
    const noms = fichiers.map(nom);
    // Given in any order: the rule reads the times, not the listing's order.
    expect(fichiersASupprimer([...noms].reverse()).sort()).toEqual(supprimes.map(nom).sort());
  });

  it('never names a file of another pattern, and reads the time of its own names only', () => {
    const autres = [
      'notes.txt',
      'atlx-sauvegarde-12.tekvor.json.tmp',
      'atlx-paquet-1.json',
      '../atlx-sauvegarde-1.tekvor.json',
    ];
    const vieux = Array.from({ length: 12 }, (_, i) => nom([2026, 1, 1 + i * 7, 9]));
    const supprimes = fichiersASupprimer([...autres, ...vieux]);
    expect(supprimes.some((n) => autres.includes(n))).toBe(false);
    expect(supprimes).toHaveLength(5);
    expect(autres.map(msDuNom)).toEqual([undefined, undefined, undefined, undefined]);
  });
});

describe('first start of the day', () => {
  const matin = new Date(2026, 0, 1, 0, 5).getTime();
  const veille = new Date(2025, 11, 31, 23, 55).getTime();
  it.each([
    { cas: 'switched off', reglage: { actif: false }, due: false },
    { cas: 'never started since switching on', reglage: { actif: true }, due: true },
    {
      cas: 'already started today',
      reglage: { actif: true, dernierJourDemarrage: jourLocal(matin) },
      due: false,
    },
    {
      cas: 'last start the day before, across the year end',
      reglage: { actif: true, dernierJourDemarrage: jourLocal(veille) },
      due: true,
    },
  ])('$cas', ({ reglage, due }) => {
    expect(sauvegardeDueAuDemarrage(reglage, matin)).toBe(due);
  });
});
