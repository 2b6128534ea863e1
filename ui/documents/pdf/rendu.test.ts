// Real PDFs of every document kind of every module, through the same renderer the product uses,
// read back with poppler's pdftotext and drawn with pdftoppm (pictures kept under test-artefacts/).
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { appliquerCalculs, type Enregistrement } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { exemplesDuModule } from '../../store/exemples';
import { reglagesParDefaut } from '../alignement';
import { assemblerFiche, assemblerFicheVierge, assemblerListe, type ContexteDocument } from '../assemblage';
import type { DescriptionDocument } from '../types';
import { chargerPdfMake } from './chargeur';
import { definitionPdf, margeVerticale, rendrePdf, taillePoliceTableau } from './rendu';
import { dessinerPage, pagesPdf, textePdf } from './poppler-test';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'documents',
);
mkdirSync(ARTEFACTS, { recursive: true });

const STRUCTURE = superposerProfil({
  nomOrganisme: 'Atelier Mpila Informatique',
  niveaux: ['Maintenance & réseaux', ''],
  villeSignature: 'Pointe-Noire',
  signataireTitre: 'M.',
  signataireNom: 'Jean Okemba',
});

const contexte = (moduleId: string): ContexteDocument => ({
  definition: MODULES.find((m) => m.id === moduleId)!,
  structure: STRUCTURE,
  alignement: reglagesParDefaut(),
  aujourdHui: '14/12/2026',
});

const enregistrements = (moduleId: string, n: number): Enregistrement[] => {
  const def = MODULES.find((m) => m.id === moduleId)!;
  const exemples = exemplesDuModule(moduleId);
  return Array.from({ length: n }, (_, i) => ({
    ...appliquerCalculs(def, exemples[i % exemples.length]),
    id: `${moduleId}-enr-${String(i).padStart(4, '0')}`,
  }));
};

interface PdfLu {
  readonly texte: string;
  readonly pages: number;
  readonly fichier: string;
}

async function produire(nom: string, desc: DescriptionDocument): Promise<PdfLu> {
  const fichier = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(fichier, Buffer.from(await rendrePdf(desc), 'base64'));
  return { texte: textePdf(fichier), pages: pagesPdf(fichier), fichier };
}

/** Draws one page as a PNG next to the PDF, for a person to look at. */
const dessiner = (pdf: PdfLu, page = 1) =>
  dessinerPage(pdf.fichier, pdf.fichier.replace(/\.pdf$/, `-p${page}`), page);

/** Rows that fill a little more than one landscape page with each module's example records. */
const LIGNES_DEUX_PAGES: Record<string, number> = {
  module1: 16,
  module2: 16,
  module3: 24,
  module4: 24,
  module5: 16,
};

const sansEspaces = (t: string) => t.replace(/\s+/g, ' ');

beforeAll(async () => {
  await chargerPdfMake();
}, 30_000);

describe.each(MODULES.map((m) => m.id))('documents of %s', (moduleId) => {
  it('list document of two pages: header, title, totals, signature and "Page 2 sur 2"', async () => {
    const ctx = contexte(moduleId);
    const titre = `État — ${ctx.definition.nom}`;
    const desc = assemblerListe(
      ctx,
      enregistrements(moduleId, LIGNES_DEUX_PAGES[moduleId]),
      titre,
      'landscape',
    );
    const pdf = await produire(`${moduleId}-liste-paysage`, desc);
    const texte = sansEspaces(pdf.texte);
    expect(pdf.pages).toBe(2);
    expect(texte).toContain('Atelier Mpila Informatique');
    expect(texte).toContain('Maintenance & réseaux');
    expect(texte).toContain('République du Congo');
    expect(texte).toContain('Date : 14/12/2026');
    expect(texte).not.toContain('Réf. :');
    expect(texte).toContain(sansEspaces(titre.toLocaleUpperCase('fr-FR')).slice(0, 40));
    for (const entete of desc.entetes.slice(0, 3)) expect(texte).toContain(sansEspaces(entete));
    if (desc.ligneTotaux) expect(texte).toContain(`TOTAL (${desc.lignes.length})`);
    expect(texte).toContain('Fait à Pointe-Noire, le 14/12/2026');
    expect(texte).toContain('Le Responsable');
    expect(texte).toContain('Signature et cachet');
    expect(texte).toContain('M. Jean Okemba');
    expect(texte).toContain('A4 Paysage · Page 1 sur 2');
    expect(texte).toContain('A4 Paysage · Page 2 sur 2');
    // The header row is repeated on the second page.
    const page2 = sansEspaces(pdf.texte.split('\f')[1]);
    expect(page2).toContain(sansEspaces(desc.entetes[0]));
    if (moduleId === 'module1') dessiner(pdf, 2);
  }, 30_000);

  it.each(['portrait', 'landscape'] as const)(
    'record sheet in %s: reference, labels, one page',
    async (o) => {
      const ctx = contexte(moduleId);
      const [e] = enregistrements(moduleId, 1);
      const desc = assemblerFiche(ctx, e, ctx.definition.objetCentral, o);
      const pdf = await produire(`${moduleId}-fiche-${o}`, desc);
      const texte = sansEspaces(pdf.texte);
      expect(pdf.pages).toBe(1);
      expect(texte).toContain(`Réf. : ${String(e[ctx.definition.colonnes[0]])}`);
      expect(texte).toContain(ctx.definition.objetCentral.toLocaleUpperCase('fr-FR'));
      expect(texte).toContain('Rubrique');
      expect(texte).toContain(`${o === 'landscape' ? 'A4 Paysage' : 'A4 Portrait'} · Page 1 sur 1`);
      expect(texte).toContain('Signature et cachet');
      if (moduleId === 'module1') dessiner(pdf);
    },
    30_000,
  );

  it('blank entry form: accented capitals in the title, "[ ]" rows, no signature block', async () => {
    const ctx = contexte(moduleId);
    const desc = assemblerFicheVierge(ctx, 'landscape');
    const pdf = await produire(`${moduleId}-vierge-paysage`, desc);
    const texte = sansEspaces(pdf.texte);
    expect(pdf.pages).toBe(1);
    expect(texte).toContain('FICHE DE SAISIE VIERGE —');
    expect(texte).toContain('Repère');
    expect(texte).toContain('Réf. app');
    // pdftotext closes up the space of "[ ]".
    expect(pdf.texte.match(/\[ ?\]/g)).toHaveLength(10);
    expect(texte).not.toContain('Fait à');
    expect(texte).toContain('A4 Paysage · Page 1 sur 1');
    if (moduleId === 'module4') {
      expect(texte).toContain('RÉPERTOIRE CLIENTS TPE');
      dessiner(pdf);
    }
  }, 30_000);
});

describe('signature block with images', () => {
  const PNG = `data:image/png;base64,${readFileSync(new URL('../../assets/public/icon-256.png', import.meta.url)).toString('base64')}`;

  it('the signature flag without an image still leaves room for a handwritten signature', async () => {
    const desc = assemblerListe(
      {
        ...contexte('module3'),
        structure: { ...STRUCTURE, apposerSignature: true, signatureDataUrl: undefined },
      },
      enregistrements('module3', 2),
      'État — stock',
      'portrait',
    );
    const texte = sansEspaces((await produire('module3-liste-sans-image', desc)).texte);
    expect(texte).toContain('Signature et cachet');
    expect(texte).not.toContain('Signature importée');
    expect(texte).toContain('TOTAL (2)');
  }, 30_000);

  it('imported signature and stamp are drawn and labelled; empty city and function fall back', async () => {
    const structure = {
      ...STRUCTURE,
      villeSignature: '',
      signataireFonction: ' ',
      afficherLogo: true,
      logoDataUrl: PNG,
      apposerSignature: true,
      signatureDataUrl: PNG,
      apposerCachet: true,
      cachetDataUrl: PNG,
    };
    const desc = assemblerFiche(
      { ...contexte('module5'), structure },
      enregistrements('module5', 1)[0],
      'Opération atelier',
      'portrait',
    );
    const pdf = await produire('module5-fiche-images', desc);
    const texte = sansEspaces(pdf.texte);
    expect(texte).toContain('Signature importée');
    expect(texte).not.toContain('Signature et cachet');
    expect(texte).toContain('Fait à ________, le 14/12/2026');
    expect(texte).toContain('Le Responsable');
    const images = execFileSync('pdfimages', ['-list', pdf.fichier], { encoding: 'utf8' });
    // Logo, signature and stamp; their transparency masks are listed as `smask`.
    expect(images.split('\n').filter((l) => /^\s*\d+\s+\d+\s+image\b/.test(l))).toHaveLength(3);
    dessiner(pdf);
  }, 30_000);
});

describe('images the PDF library cannot read', () => {
  it('a WebP logo that cannot be redrawn is left out and the document is still produced', async () => {
    const structure = {
      ...STRUCTURE,
      afficherLogo: true,
      logoDataUrl: 'data:image/webp;base64,UklGRiQAAABXRUJQVlA4IBgAAAAwAQCdASoBAAEAAwA0JaQAA3AA/vuUAAA=',
    };
    const desc = assemblerListe(
      { ...contexte('module2'), structure },
      enregistrements('module2', 1),
      'État',
      'portrait',
    );
    const pdf = await produire('module2-liste-logo-webp', desc);
    expect(pdf.pages).toBe(1);
    const images = execFileSync('pdfimages', ['-list', pdf.fichier], { encoding: 'utf8' });
    expect(images.split('\n').filter((l) => /^\s*\d+\s+\d+\s+image\b/.test(l))).toHaveLength(0);
  }, 30_000);
});

describe('page description rules', () => {
  it.each([
    ['landscape', 8, 8],
    ['landscape', 7, 8.5],
    ['portrait', 6, 8.2],
    ['portrait', 5, 9],
  ] as const)('%s with %i columns: table text at %f points', (o, n, taille) => {
    expect(taillePoliceTableau(o, n)).toBe(taille);
  });

  it('module2 in landscape (8 columns) sets its table at 8 points with the density padding', () => {
    const desc = assemblerListe(contexte('module2'), enregistrements('module2', 2), 'État', 'landscape');
    const def = definitionPdf({ ...desc, densiteTableau: 'confort' });
    const tableau = (def.content as { table?: unknown; fontSize?: number; rembourrageH?: number }[]).find(
      (c) => c.table,
    );
    expect(tableau).toMatchObject({ fontSize: 8, rembourrageH: 7.5, rembourrageV: 7.2 });
    const portrait = definitionPdf({ ...desc, orientation: 'portrait', densiteTableau: 'normal' });
    expect((portrait.content as { rembourrageH?: number }[]).find((c) => c.rembourrageH)).toMatchObject({
      rembourrageH: 4.5,
    });
  });

  it.each([
    ['top', 'normal', [0, 0, 0, 5]],
    ['bottom', 'compact', [0, 3, 0, 0]],
    ['middle', 'confort', [0, 4, 0, 4]],
    ['middle', 'normal', [0, 0, 0, 0]],
  ] as const)('vertical %s with %s padding: extra margin %j', (v, pad, marge) => {
    expect(margeVerticale({ v, pad })).toEqual(marge);
  });
});

describe('the last page of a list', () => {
  /** Body rows whose first cell (the ticket number) is printed on a page. */
  const lignesSur = (page: string) => (page.match(/ATLX-INT-\d+/g) ?? []).length;

  it('never leaves the signature block alone: the last rows and the totals go with it', async () => {
    let deuxPages = 0;
    for (let n = 9; n <= 15; n++) {
      const desc = assemblerListe(contexte('module1'), enregistrements('module1', n), 'État', 'landscape');
      const pdf = await produire(`module1-liste-queue-${n}`, desc);
      const pages = textePdf(pdf.fichier, { disposition: false }).split('\f');
      const derniere = pages[pdf.pages - 1];
      expect(derniere).toContain('Fait à Pointe-Noire');
      expect(derniere).toContain(`TOTAL (${n})`);
      if (pdf.pages > 1) {
        deuxPages += 1;
        expect(lignesSur(derniere)).toBeGreaterThanOrEqual(1);
        // Every row is printed once, none lost in the move.
        expect(pages.reduce((t, p) => t + lignesSur(p), 0)).toBe(n);
        if (n === 11) dessiner(pdf, 2);
      }
    }
    expect(deuxPages).toBeGreaterThan(0);
  }, 120_000);
});

describe('the blank entry form', () => {
  it.each(['landscape', 'portrait'] as const)(
    'in %s: one page of rows at least 10 mm high that fill it',
    async (o) => {
      const desc = assemblerFicheVierge(contexte('module1'), o);
      const pdf = await produire(`module1-vierge-${o}`, desc);
      expect(pdf.pages).toBe(1);
      const boites = execFileSync('pdftotext', ['-bbox', pdf.fichier, '-'], { encoding: 'utf8' });
      // The row numbers, alone in the first column, in order down the page.
      const numeros = [...boites.matchAll(/xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>(\d+)<\/word>/g)]
        .filter((m) => Number(m[1]) < 50)
        .map((m) => ({ n: Number(m[3]), y: Number(m[2]) }));
      expect(numeros.map((x) => x.n)).toEqual(desc.lignes.map((_, i) => i + 1));
      const ecarts = numeros.slice(1).map((x, i) => x.y - numeros[i].y);
      for (const e of ecarts) expect(e).toBeGreaterThanOrEqual(28.3);
      const hauteur = o === 'landscape' ? 595.28 : 841.89;
      // The last row ends within a row's height of the footer: the page is filled.
      expect(numeros[numeros.length - 1].y + ecarts[0]).toBeGreaterThan(hauteur - 42 - 2 * ecarts[0]);
      if (o === 'landscape') dessiner(pdf);
    },
    30_000,
  );
});

describe('characters and amounts the page must keep readable', () => {
  it('emoji and symbols the faces lack print as a visible mark; accents and the rest are kept', async () => {
    const [e] = enregistrements('module4', 1);
    const def = MODULES.find((m) => m.id === 'module4')!;
    const cle = def.colonnes.find(
      (c) => def.champs.find((f) => f.cle === c)?.type === 'texte' && c !== def.colonnes[0],
    )!;
    e[cle] = 'Client 😀 ravi ✓ — été 👨‍👩‍👧 fin';
    const desc = assemblerListe(contexte('module4'), [e], 'État', 'portrait');
    const texte = sansEspaces((await produire('module4-liste-emoji', desc)).texte);
    expect(texte).toContain('Client ■ ravi ■ — été ■ fin');
  }, 30_000);

  it('an amount never breaks across lines, even in a narrow column', async () => {
    const recs = enregistrements('module1', 2).map((r) => ({ ...r, montant_total: 100000 }));
    const desc = assemblerListe(contexte('module1'), recs, 'État', 'landscape');
    const pdf = await produire('module1-liste-montants', desc);
    const brut = execFileSync('pdftotext', ['-raw', pdf.fichier, '-'], { encoding: 'utf8' });
    expect(brut).toMatch(/100\s000\sFCFA/);
    expect(brut).not.toMatch(/100\s000\n/);
    expect(brut).toMatch(/200\s000\sFCFA/);
  }, 30_000);
});
