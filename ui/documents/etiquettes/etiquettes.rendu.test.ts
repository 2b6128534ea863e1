// Labels as the printer gets them: real PDFs drawn by pdftoppm at 203 dpi (pictures kept under
// test-artefacts/etiquettes/), every QR code and Code 128 read back by zbarimg, every word inside
// its own label.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { mmEnPoints } from '../bande/mesures';
import { chargerPdfMake, creerPdfBase64 } from '../pdf/chargeur';
import { etiquetteArticle, etiquetteTicket } from './contenuEtiquette';
import {
  ajuster,
  definitionEtiquettes,
  lireCopies,
  type ContenuEtiquette,
  type FormatEtiquette,
} from './pdfEtiquettes';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'etiquettes',
);
mkdirSync(ARTEFACTS, { recursive: true });

const TICKET = etiquetteTicket({
  numero_ticket: 'INT-2026-0427',
  nom_client: `Société Congolaise de Maintenance 💻 ${'Anticonstitutionnellement'.repeat(4)}`,
  date_depot: '12/12/2026',
});
const ARTICLE = etiquetteArticle({ code_article: 'MAT-ATLX-001', designation: 'SSD 512 Go NVMe Kingston' });

interface Mot {
  readonly texte: string;
  readonly xMin: number;
  readonly yMin: number;
  readonly xMax: number;
  readonly yMax: number;
}

async function produire(nom: string, c: ContenuEtiquette, format: FormatEtiquette, copies: number) {
  const pdf = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(
    pdf,
    Buffer.from(await creerPdfBase64(definitionEtiquettes(c, format, copies, nom)), 'base64'),
  );
  const base = pdf.replace(/\.pdf$/, '');
  execFileSync('pdftoppm', ['-png', '-r', '203', '-f', '1', '-l', '1', '-singlefile', pdf, base]);
  const symboles = execFileSync('zbarimg', ['--quiet', `${base}.png`], { encoding: 'utf8' })
    .trim()
    .split('\n');
  const html = execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', pdf, '-'], { encoding: 'utf8' });
  const mots: Mot[] = [
    ...html.matchAll(
      /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g,
    ),
  ].map((m) => ({ xMin: +m[1], yMin: +m[2], xMax: +m[3], yMax: +m[4], texte: m[5] }));
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))?.[1]);
  return { symboles, mots, pages, pdf };
}

/** The symbols of each label of an A4 sheet's first page, each label drawn and read alone. */
function symbolesParEtiquette(pdf: string, n: number): string[][] {
  const pixels = (mm: number) => Math.floor((mm * 203) / 25.4);
  return Array.from({ length: n }, (_, i) => {
    const base = join(ARTEFACTS, `cellule-${i}`);
    const [x, y] = [pixels((i % 3) * 70), pixels(Math.floor(i / 3) * (297 / 8))];
    const [l, h] = [pixels(70) - 1, pixels(297 / 8) - 1];
    execFileSync('pdftoppm', [
      '-png',
      '-r',
      '203',
      '-f',
      '1',
      '-l',
      '1',
      '-x',
      `${x}`,
      '-y',
      `${y}`,
      '-W',
      `${l}`,
      '-H',
      `${h}`,
      '-singlefile',
      pdf,
      base,
    ]);
    try {
      return execFileSync('zbarimg', ['--quiet', `${base}.png`], { encoding: 'utf8' })
        .trim()
        .split('\n')
        .sort();
    } catch (e) {
      // zbarimg exits 4 on an image without any symbol: an empty place of the sheet.
      if ((e as { status?: number }).status === 4) return [];
      throw e;
    }
  });
}

beforeAll(async () => {
  await chargerPdfMake();
}, 30_000);

describe('labels', () => {
  it.each([
    ['ticket-rouleau', TICKET, 'INT-2026-0427'],
    ['article-rouleau', ARTICLE, 'MAT-ATLX-001'],
  ] as const)(
    '%s: the Code 128 and the QR read back, the text inside the label',
    async (nom, contenu, code) => {
      const r = await produire(nom, contenu, 'rouleau', 1);
      expect(r.pages).toBe(1);
      expect(r.symboles.sort()).toEqual([`CODE-128:${code}`, `QR-Code:${code}`]);
      const marge = mmEnPoints(2) - 0.5;
      const dehors = r.mots.filter(
        (m) =>
          m.xMin < marge ||
          m.yMin < marge ||
          m.xMax > mmEnPoints(62) - marge ||
          m.yMax > mmEnPoints(29) - marge,
      );
      expect(dehors).toEqual([]);
      expect(r.mots.map((m) => m.texte).join(' ')).toContain(code);
    },
    30_000,
  );

  it('three copies on the roll are three pages', async () => {
    expect((await produire('ticket-rouleau-3', TICKET, 'rouleau', 3)).pages).toBe(3);
  }, 30_000);

  it('a full A4 sheet: 24 labels, both symbols of each read back, no word across two labels', async () => {
    const r = await produire('ticket-planche', TICKET, 'planche', 24);
    expect(r.pages).toBe(1);
    expect(symbolesParEtiquette(r.pdf, 24)).toEqual(
      Array.from({ length: 24 }, () => ['CODE-128:INT-2026-0427', 'QR-Code:INT-2026-0427']),
    );
    const l = mmEnPoints(70);
    const h = mmEnPoints(297 / 8);
    const aCheval = r.mots.filter(
      (m) =>
        Math.floor(m.xMin / l) !== Math.floor(m.xMax / l) ||
        Math.floor(m.yMin / h) !== Math.floor(m.yMax / h),
    );
    expect(aCheval).toEqual([]);
    expect(r.mots.filter((m) => m.texte === 'INT-2026-0427')).toHaveLength(24);
  }, 30_000);

  it('a partial sheet fills from the top left', async () => {
    const r = await produire('article-planche-5', ARTICLE, 'planche', 5);
    expect(r.symboles.filter((s) => s.startsWith('QR-Code:'))).toHaveLength(5);
    expect(symbolesParEtiquette(r.pdf, 6).map((s) => s.length)).toEqual([2, 2, 2, 2, 2, 0]);
    expect(Math.max(...r.mots.map((m) => m.yMax))).toBeLessThan(2 * mmEnPoints(297 / 8));
  }, 30_000);

  it('a code Code 128 cannot hold keeps its QR code and says why it has no bars', async () => {
    const r = await produire('accents', { code: 'RÉPARÉ-01', lignes: [] }, 'rouleau', 1);
    expect(r.symboles).toEqual(['QR-Code:RÉPARÉ-01']);
    expect(r.mots.map((m) => m.texte).join(' ')).toContain('impossible');
  }, 30_000);
});

describe('label inputs', () => {
  it.each([
    ['1', 1],
    ['24', 24],
    [' 7 ', 7],
    ['0', null],
    ['25', null],
    ['2.5', null],
    ['', null],
    ['abc', null],
  ])('copies "%s" → %s', (saisie, attendu) => {
    expect(lireCopies(saisie)).toBe(attendu);
  });

  it('shortens a line that does not fit with an ellipsis, and leaves one that fits', () => {
    expect(ajuster('Court', 100, 7, false)).toBe('Court');
    const long = ajuster('x'.repeat(100), 100, 7, false);
    expect(long.endsWith('…')).toBe(true);
    expect(long.length).toBeLessThan(100);
  });
});
