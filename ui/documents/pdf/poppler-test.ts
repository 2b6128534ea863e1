// A PDF read back as a person would see it, with poppler's tools (tests only): its text, its page
// count, and one page drawn as a PNG to look at.
import { execFileSync } from 'node:child_process';

/** The text; `-layout` keeps the columns where they stand on the page. */
export const textePdf = (chemin: string, { disposition = true } = {}): string =>
  execFileSync('pdftotext', [...(disposition ? ['-layout'] : []), chemin, '-'], { encoding: 'utf8' });

export const pagesPdf = (chemin: string): number =>
  Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [chemin], { encoding: 'utf8' }))?.[1]);

/** Draws one page at 80 dpi into `base`.png. */
export function dessinerPage(chemin: string, base: string, page = 1): void {
  execFileSync('pdftoppm', [
    '-png',
    '-r',
    '80',
    '-f',
    String(page),
    '-l',
    String(page),
    '-singlefile',
    chemin,
    base,
  ]);
}

/** A word of a page with its horizontal and vertical extent, in points. */
export interface MotPdf {
  readonly texte: string;
  readonly xMin: number;
  readonly xMax: number;
  readonly yMin: number;
  readonly yMax: number;
}

/** The first page's width and every word of the document with its box, as pdftotext places them. */
export function motsPdf(chemin: string): { largeur: number; hauteur: number; mots: MotPdf[] } {
  const html = execFileSync('pdftotext', ['-bbox', chemin, '-'], { encoding: 'utf8' });
  const page = /<page width="([\d.]+)" height="([\d.]+)"/.exec(html);
  const mots = [
    ...html.matchAll(
      /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g,
    ),
  ].map((m) => ({
    xMin: Number(m[1]),
    yMin: Number(m[2]),
    xMax: Number(m[3]),
    yMax: Number(m[4]),
    texte: m[5],
  }));
  return { largeur: Number(page?.[1]), hauteur: Number(page?.[2]), mots };
}
