// The print pages of the counter as a browser prints them: Chromium lays out each page under its
// own page rule and prints it to PDF, which pdftoppm draws at the thermal head's 203 dpi (pictures
// kept under test-artefacts/impression-comptoir/). The paper size comes from the page rule, every
// word stays on the paper inside its margins, and every QR code and Code 128 reads back.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { MODULES } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { renditionBande } from '../bande/htmlBande';
import { mmEnPoints } from '../bande/mesures';
import { GEOMETRIE_BANDE } from '../bande/types';
import { etiquetteTicket } from '../etiquettes/contenuEtiquette';
import { renditionEtiquettes } from '../etiquettes/htmlEtiquettes';
import type { FormatEtiquette } from '../etiquettes/placementEtiquettes';
import { contenuRecuTicket } from './contenuRecu';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'impression-comptoir',
);
mkdirSync(ARTEFACTS, { recursive: true });

const NUMERO = 'INT-2026-0427';
const MOT_100 = 'Anticonstitutionnellement'.repeat(4);
const TICKET = {
  id: 't1',
  numero_ticket: NUMERO,
  date_depot: '12/12/2026',
  nom_client: `Société Congolaise de Maintenance 💻 ${MOT_100}`,
  type_intervention: 'Dépannage PC portable / fixe',
  materiel_modele: `HP EliteBook 840 G5 ${MOT_100}`,
  quantite: 1,
  prix_unitaire: 1_250_000,
  montant_verse: 400_000,
  mode_paiement: 'Mobile Money',
};
const RECU = contenuRecuTicket(
  MODULES.find((m) => m.id === 'module1')!,
  TICKET,
  {
    structure: superposerProfil({ nomOrganisme: 'Atelier Mpila Informatique' }),
    devise: 'FCFA',
    servePar: 'Grâce Mabiala',
    maintenant: new Date(2026, 11, 14, 9, 5),
  },
);
const ETIQUETTE = etiquetteTicket(TICKET);

let navigateur: Browser;
let page: Page;

beforeAll(async () => {
  navigateur = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox'],
  });
  page = await navigateur.newPage();
}, 30_000);

afterAll(async () => {
  await navigateur?.close();
});

interface Mot {
  readonly page: number;
  readonly texte: string;
  readonly xMin: number;
  readonly xMax: number;
  readonly yMin: number;
  readonly yMax: number;
}

/** Prints the page to PDF at the size its page rule asks, and reads it back as the tools see it. */
async function imprimer(nom: string, html: string) {
  await page.setContent(html);
  const pdf = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
  execFileSync('pdftoppm', ['-png', '-r', '203', pdf, join(ARTEFACTS, nom)]);
  const images = readdirSync(ARTEFACTS).filter((f) => f.startsWith(`${nom}-`) && f.endsWith('.png'));
  const symboles = images.map((f) =>
    execFileSync('zbarimg', ['--quiet', join(ARTEFACTS, f)], { encoding: 'utf8' })
      .trim()
      .split('\n')
      .sort(),
  );
  const bbox = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' });
  const [, l, h] = /<page width="([\d.]+)" height="([\d.]+)"/.exec(bbox) ?? [];
  const mots: Mot[] = [];
  bbox
    .split('<page ')
    .slice(1)
    .forEach((morceau, i) => {
      for (const m of morceau.matchAll(
        /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g,
      ))
        mots.push({ page: i, xMin: +m[1], yMin: +m[2], xMax: +m[3], yMax: +m[4], texte: m[5] });
    });
  const texte = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' })
    .replace(/\u202f|\u00a0/g, ' ')
    .replace(/\s+/g, ' ');
  return { pdf, largeur: Number(l), hauteur: Number(h), pages: images.length, symboles, mots, texte };
}

interface Grille {
  readonly colonnes: number;
  /** A label's width and height in millimetres. */
  readonly cellule: readonly [number, number];
}

/** The symbols zbarimg reads on label `i` of page `p`, drawn alone at 203 dpi. */
function symbolesDe(pdf: string, p: number, i: number, { colonnes, cellule: [l, h] }: Grille): string[] {
  const pixels = (mm: number) => Math.floor((mm * 203) / 25.4);
  const base = join(ARTEFACTS, `cellule-${p}-${i}`);
  const [x, y] = [pixels((i % colonnes) * l), pixels(Math.floor(i / colonnes) * h)];
  execFileSync('pdftoppm', [
    ...['-png', '-r', '203', '-f', `${p}`, '-l', `${p}`, '-singlefile'],
    ...['-x', `${x}`, '-y', `${y}`, '-W', `${pixels(l) - 1}`, '-H', `${pixels(h) - 1}`],
    pdf,
    base,
  ]);
  return execFileSync('zbarimg', ['--quiet', `${base}.png`], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .sort();
}

describe.each([58, 80] as const)('the receipt print page on %i mm paper', (largeur) => {
  it('is one page of the paper width, every word inside the printable width, its QR readable', async () => {
    const r = await imprimer(`recu-${largeur}mm`, renditionBande(RECU, largeur));
    const g = GEOMETRIE_BANDE[largeur];
    expect(r.largeur).toBeCloseTo(mmEnPoints(largeur), 0);
    expect(r.pages).toBe(1);
    expect(r.symboles).toEqual([[`QR-Code:${NUMERO}`]]);
    const marge = mmEnPoints((g.papierMm - g.imprimableMm) / 2) - 0.5;
    expect(r.mots.length).toBeGreaterThan(20);
    expect(r.mots.filter((m) => m.xMin < marge || m.xMax > r.largeur - marge)).toEqual([]);
    for (const attendu of [NUMERO, '1 250 000', '400 000', '850 000', 'Merci de votre confiance'])
      expect(r.texte).toContain(attendu);
  }, 30_000);
});

describe('the label print page', () => {
  const ROULEAU: Grille = { colonnes: 1, cellule: [62, 29] };
  const PLANCHE: Grille = { colonnes: 3, cellule: [70, 297 / 8] };
  it.each([
    ['rouleau', 3, [62, 29], 3, 1, ROULEAU],
    ['planche', 3, [210, 297], 1, 3, PLANCHE],
    ['planche', 24, [210, 297], 1, 24, PLANCHE],
  ] as [FormatEtiquette, number, [number, number], number, number, Grille][])(
    '%s of %i: pages of the label or sheet size, every code read back, every word on its label',
    async (format, copies, [l, h], pages, parPage, grille) => {
      const r = await imprimer(
        `etiquettes-${format}-${copies}`,
        renditionEtiquettes(ETIQUETTE, format, copies, `Étiquette ${NUMERO}`),
      );
      expect(r.largeur).toBeCloseTo(mmEnPoints(l), 0);
      expect(r.hauteur).toBeCloseTo(mmEnPoints(h), 0);
      expect(r.pages).toBe(pages);
      // Both symbols of every label, each label drawn and read alone.
      const lus = Array.from({ length: r.pages }, (_, p) =>
        Array.from({ length: parPage }, (_, i) => symbolesDe(r.pdf, p + 1, i, grille)),
      ).flat();
      expect(lus).toEqual(lus.map(() => [`CODE-128:${NUMERO}`, `QR-Code:${NUMERO}`]));
      expect(lus).toHaveLength(copies);
      // Each word lies inside one label, a millimetre and a half from its edges at least.
      const marge = mmEnPoints(1.5);
      const [lc, hc] = grille.cellule.map(mmEnPoints);
      const dehors = r.mots.filter((m) => {
        const x = m.xMin % lc;
        const y = m.yMin % hc;
        return x < marge || y < marge || x + m.xMax - m.xMin > lc - marge || y + m.yMax - m.yMin > hc - marge;
      });
      expect(dehors).toEqual([]);
      expect(r.texte).toContain(NUMERO);
    },
    30_000,
  );
});
