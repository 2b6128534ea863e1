import { describe, expect, it } from 'vitest';
import { encoderCode128, motifsCode128, sommeControle128 } from './code128';

const valeurs = (texte: string) => {
  const s = encoderCode128(texte);
  if (!s.ok) throw new Error(s.message);
  return s.valeurs;
};

describe('Code 128 patterns', () => {
  it('are 106 symbols of 11 modules and a stop of 13, all different, each starting with a bar', () => {
    const motifs = motifsCode128();
    expect(motifs).toHaveLength(107);
    const somme = (m: string) => [...m].reduce((a, c) => a + Number(c), 0);
    expect(motifs.slice(0, 106).every((m) => m.length === 6 && somme(m) === 11)).toBe(true);
    expect(somme(motifs[106])).toBe(13);
    expect(new Set(motifs).size).toBe(107);
  });
});

describe('Code 128 encoding', () => {
  // Start B = 104, start C = 105, switch to C = 99, switch to B = 100; set B value = ASCII − 32.
  it.each([
    ['letters in set B', 'AB', [104, 33, 34]],
    ['an even run of digits alone in set C', '1234', [105, 12, 34]],
    ['an odd run of digits: one digit in B, then the pairs in C', '12345', [104, 17, 99, 23, 45]],
    ['four digits in the middle are no shorter in C, so stay in B', 'A1234B', [104, 33, 17, 18, 19, 20, 34]],
    ['six digits in the middle go to C and back', 'A123456B', [104, 33, 99, 12, 34, 56, 100, 34]],
    [
      'four digits at the end go to C',
      'INT-2026-1234',
      [104, 41, 46, 52, 13, 18, 16, 18, 22, 13, 99, 12, 34],
    ],
    ['a space and a tilde', ' ~', [104, 0, 94]],
  ])('%s', (_nom, texte, attendu) => {
    const v = valeurs(texte);
    expect(v.slice(0, -1)).toEqual(attendu);
    expect(v[v.length - 1]).toBe(sommeControle128(attendu));
  });

  it('computes the check symbol as start + Σ position × value, modulo 103', () => {
    expect(sommeControle128([105, 12, 34])).toBe((105 + 12 + 2 * 34) % 103);
    expect(sommeControle128([104, 33, 34])).toBe((104 + 33 + 2 * 34) % 103);
  });

  it('gives the widths of every symbol and the stop, 11 modules a symbol and 13 for the stop', () => {
    const s = encoderCode128('INT-2026-1234');
    if (!s.ok) throw new Error(s.message);
    expect(s.largeurs).toHaveLength(s.valeurs.length * 6 + 7);
    expect(s.modules).toBe(s.valeurs.length * 11 + 13);
    expect(s.largeurs.reduce((a, b) => a + b, 0)).toBe(s.modules);
  });

  it.each([
    ['an empty code', '', 'Aucun code'],
    ['an accented letter', 'Réparé', '« é »'],
    ['an emoji', 'PC 💻', '« 💻 »'],
    ['a line break', 'A\nB', 'Code-barres impossible'],
  ])('refuses %s with a French message', (_nom, texte, extrait) => {
    const s = encoderCode128(texte);
    expect(s.ok).toBe(false);
    if (!s.ok) expect(s.message).toContain(extrait);
  });
});
