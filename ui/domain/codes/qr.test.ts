import { describe, expect, it } from 'vitest';
import { encoderQr, imageQr, OCTETS_MAX, resteReedSolomon, type SymboleQr } from './qr';

/** The 15 format bits read back from one of the symbol's two copies. */
function lireFormat(s: SymboleQr, copie: 1 | 2): number {
  const n = s.taille;
  const places: [number, number][] =
    copie === 1
      ? [
          ...[0, 1, 2, 3, 4, 5].map((l): [number, number] => [l, 8]),
          [7, 8],
          [8, 8],
          [8, 7],
          ...[5, 4, 3, 2, 1, 0].map((c): [number, number] => [8, c]),
        ]
      : [
          ...[0, 1, 2, 3, 4, 5, 6, 7].map((i): [number, number] => [8, n - 1 - i]),
          ...[8, 9, 10, 11, 12, 13, 14].map((i): [number, number] => [n - 15 + i, 8]),
        ];
  return places.reduce((v, [l, c], i) => v | (Number(s.sombre[l][c]) << i), 0);
}

/** The 18 version bits read back from one of the two version blocks. */
function lireVersion(s: SymboleQr, copie: 1 | 2): number {
  let v = 0;
  for (let i = 0; i < 18; i += 1) {
    const a = Math.floor(i / 3);
    const b = s.taille - 11 + (i % 3);
    const [l, c] = copie === 1 ? [a, b] : [b, a];
    v |= Number(s.sombre[l][c]) << i;
  }
  return v;
}

describe('QR encoder', () => {
  it('computes Reed–Solomon codewords (a known 16 + 10 block)', () => {
    const donnees = [32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17];
    expect(resteReedSolomon(donnees, 10)).toEqual([196, 35, 39, 119, 235, 215, 231, 226, 93, 23]);
  });

  it.each([
    [0, 1],
    [17, 1],
    [18, 2],
    [32, 2],
    [33, 3],
    [53, 3],
    [54, 4],
    [78, 4],
    [106, 5],
    [134, 6],
    [154, 7],
    [192, 8],
    [250, 8],
  ])('chooses the smallest version for %i bytes: %i', (octets, version) => {
    const s = encoderQr('a'.repeat(octets));
    expect(s.version).toBe(version);
    expect(s.taille).toBe(17 + 4 * version);
  });

  it('counts bytes, not characters: accented letters take two', () => {
    expect(encoderQr('é'.repeat(9)).version).toBe(2);
    expect(encoderQr('é'.repeat(8)).version).toBe(1);
  });

  it('writes level L, mask 0 in both format copies, and the dark module', () => {
    for (const octets of [0, 40, 150, 250]) {
      const s = encoderQr('x'.repeat(octets));
      expect(lireFormat(s, 1)).toBe(0x77c4);
      expect(lireFormat(s, 2)).toBe(0x77c4);
      expect(s.sombre[s.taille - 8][8]).toBe(true);
    }
  });

  it('carries both version blocks on versions 7 and 8 only', () => {
    const v7 = encoderQr('x'.repeat(150));
    const v8 = encoderQr('x'.repeat(190));
    expect([lireVersion(v7, 1), lireVersion(v7, 2)]).toEqual([0x7c94, 0x7c94]);
    expect([lireVersion(v8, 1), lireVersion(v8, 2)]).toEqual([0x85bc, 0x85bc]);
  });

  it('returns an SVG data URI with a 4-module quiet zone at the asked size', () => {
    const uri = imageQr('https://exemple.test/rejoindre-equipe?invite=123456', 200);
    expect(uri.startsWith('data:image/svg+xml;charset=utf-8,')).toBe(true);
    const svg = decodeURIComponent(uri.slice(uri.indexOf(',') + 1));
    const cote = encoderQr('https://exemple.test/rejoindre-equipe?invite=123456').taille + 8;
    expect(svg).toContain('xmlns="http://www.w3.org/2000/svg"');
    expect(svg).toContain('width="200" height="200"');
    expect(svg).toContain(`viewBox="0 0 ${cote} ${cote}"`);
    expect(svg).toContain('fill="#FFFFFF"');
    expect(svg).toMatch(/<path fill="#111318" d="M4,4h1v1h-1z/);
  });

  it('keeps only the first 192 bytes of a longer text', () => {
    expect(OCTETS_MAX).toBe(192);
    const long = encoderQr('y'.repeat(250));
    const juste = encoderQr('y'.repeat(192));
    expect(long.sombre).toEqual(juste.sombre);
  });
});
