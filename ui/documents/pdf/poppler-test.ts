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
