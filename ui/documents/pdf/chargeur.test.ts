import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { JETON_PAGE, JETON_PAGES, creerPdfBase64 } from './chargeur';

describe('PDF from a static description', () => {
  it('embeds the Roboto faces and turns the page tokens of a static footer into numbers', async () => {
    const base64 = await creerPdfBase64({
      content: [
        { text: 'Première page', bold: true },
        { text: 'Seconde page', italics: true, pageBreak: 'before' },
      ],
      footer: { text: `Page ${JETON_PAGE} sur ${JETON_PAGES}`, alignment: 'right' },
    });
    const dossier = mkdtempSync(join(tmpdir(), 'pdf-'));
    const fichier = join(dossier, 'essai.pdf');
    writeFileSync(fichier, Buffer.from(base64, 'base64'));
    const texte = execFileSync('pdftotext', ['-layout', fichier, '-'], { encoding: 'utf8' });
    expect(texte).toContain('Première page');
    expect(texte).toContain('Page 1 sur 2');
    expect(texte).toContain('Page 2 sur 2');
    const polices = execFileSync('pdffonts', [fichier], { encoding: 'utf8' });
    expect(polices).toMatch(/Roboto-Medium/);
    expect(polices).toMatch(/Roboto-Italic/);
  });
});
