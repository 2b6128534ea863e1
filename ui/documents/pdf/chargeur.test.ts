import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import { JETON_PAGE, JETON_PAGES, creerPdfBase64 } from './chargeur';
import { textePdf } from './poppler-test';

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
    const texte = textePdf(fichier);
    expect(texte).toContain('Première page');
    expect(texte).toContain('Page 1 sur 2');
    expect(texte).toContain('Page 2 sur 2');
    const polices = execFileSync('pdffonts', [fichier], { encoding: 'utf8' });
    expect(polices).toMatch(/Roboto-Medium/);
    expect(polices).toMatch(/Roboto-Italic/);
  });
});

describe('when the document worker cannot run', () => {
  it('builds on the window instead, for the pending request and the next ones', async () => {
    vi.resetModules();
    let crees = 0;
    class TravailleurEnPanne {
      onerror: ((e: { preventDefault(): void }) => void) | null = null;
      onmessage: unknown = null;
      onmessageerror: unknown = null;
      constructor() {
        crees += 1;
      }
      postMessage() {
        // The module failed to load: the worker reports an error and never answers.
        setTimeout(() => this.onerror?.({ preventDefault: () => undefined }), 5);
      }
      terminate() {}
    }
    vi.stubGlobal('Worker', TravailleurEnPanne);
    try {
      const { creerPdfBase64: creer, lieuConstruction } = await import('./chargeur');
      expect(lieuConstruction()).toBe('travailleur');
      const premier = await creer({ content: 'Bonjour' });
      expect(Buffer.from(premier, 'base64').subarray(0, 5).toString()).toBe('%PDF-');
      expect(lieuConstruction()).toBe('fenetre');
      await creer({ content: 'Encore' });
      expect(crees).toBe(1);
    } finally {
      vi.unstubAllGlobals();
    }
  }, 30_000);

  it('hands the work to the window when the worker cannot load the PDF scripts', async () => {
    vi.resetModules();
    const envoyes: { scripts: string[] }[] = [];
    class TravailleurSansScripts {
      onerror: unknown = null;
      onmessage: ((e: { data: unknown }) => void) | null = null;
      onmessageerror: unknown = null;
      postMessage(demande: { id: number; scripts: string[] }) {
        envoyes.push(demande);
        setTimeout(() => this.onmessage?.({ data: { id: demande.id, horsService: true } }), 5);
      }
      terminate() {}
    }
    vi.stubGlobal('Worker', TravailleurSansScripts);
    try {
      const { creerPdfBase64: creer, lieuConstruction } = await import('./chargeur');
      const pdf = await creer({ content: 'Bonjour' });
      expect(Buffer.from(pdf, 'base64').subarray(0, 5).toString()).toBe('%PDF-');
      expect(lieuConstruction()).toBe('fenetre');
      // The worker is told where the two scripts are: pdfmake, then its fonts.
      expect(envoyes[0].scripts).toHaveLength(2);
      expect(envoyes[0].scripts[0]).toMatch(/pdfmake\.min\.js/);
      expect(envoyes[0].scripts[1]).toMatch(/vfs_fonts\.js/);
    } finally {
      vi.unstubAllGlobals();
    }
  }, 30_000);

  it('reports a faulty description as an error instead of waiting forever', async () => {
    await expect(creerPdfBase64({ content: [{ image: 'data:image/png;base64,AAAA' }] })).rejects.toThrow(
      /image/i,
    );
  }, 30_000);
});
