// The Code 128 encoder's symbols read back by a standard reader: each is drawn as a plain bitmap,
// two pixels a module with its quiet zones, and decoded by zbarimg.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { encoderCode128, ZONE_CALME_128 } from '../../domain/codes/code128';

const dossier = mkdtempSync(join(tmpdir(), 'tekvor-code128-'));
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

function lire(texte: string, pixelsParModule = 2): string {
  const s = encoderCode128(texte);
  if (!s.ok) throw new Error(s.message);
  const rangee: number[] = new Array<number>(ZONE_CALME_128 * pixelsParModule).fill(0);
  s.largeurs.forEach((l, i) =>
    rangee.push(...new Array<number>(l * pixelsParModule).fill(i % 2 === 0 ? 1 : 0)),
  );
  rangee.push(...new Array<number>(ZONE_CALME_128 * pixelsParModule).fill(0));
  const hauteur = 50;
  const pbm = `P1\n${rangee.length} ${hauteur}\n${Array.from({ length: hauteur }, () => rangee.join(' ')).join('\n')}\n`;
  const fichier = join(dossier, 'code.pbm');
  writeFileSync(fichier, pbm);
  // zbarimg prints "CODE-128:<text>"; it exits 4 when it finds no symbol.
  return execFileSync('zbarimg', ['--quiet', '-Sdisable', '-Scode128.enable', fichier], {
    encoding: 'utf8',
  }).replace(/\n$/, '');
}

const TOUT_ASCII = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).join('');
const TOUTES_PAIRES = Array.from({ length: 100 }, (_, i) => String(i).padStart(2, '0')).join('');

describe('Code 128 symbols read back by zbarimg', () => {
  it.each([
    ['a ticket number the form generates', 'INT-2026-1234'],
    ['an example article code', 'MAT-ATLX-001'],
    ['digits alone (set C)', '20261234'],
    ['an odd run of digits', '1234567'],
    ['letters alone', 'ATELIER'],
    ['mixed, with a long run of digits in the middle', 'CAI-123456-B'],
    ['every printable ASCII character (every set B value)', TOUT_ASCII],
    ['every pair of digits (every set C value)', TOUTES_PAIRES],
  ])('%s', (_nom, texte) => {
    expect(lire(texte)).toBe(`CODE-128:${texte}`);
  });

  it('reads a symbol drawn one pixel a module, as on a 203 dpi head at its finest', () => {
    expect(lire('INT-2026-1234', 1)).toBe('CODE-128:INT-2026-1234');
  });
});
