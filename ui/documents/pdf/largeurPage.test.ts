// Whatever the data, a document's table stays on its page: long words, e-mail addresses and URLs
// in every text column of every module, in both orientations, through the renderer the product
// uses; read back with poppler (text in content order, word boxes, the drawn page).
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, unlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { appliquerCalculs, type Enregistrement } from '../../domain/definition';
import { MODULES } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { exemplesDuModule } from '../../store/exemples';
import { reglagesParDefaut } from '../alignement';
import { assemblerFiche, assemblerListe, colonnesListe } from '../assemblage';
import { GEOMETRIE } from '../geometrie';
import type { DescriptionDocument, Orientation } from '../types';
import { chargerPdfMake } from './chargeur';
import { dessinerPage } from './poppler-test';
import { rendrePdf } from './rendu';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'documents',
);
mkdirSync(ARTEFACTS, { recursive: true });

const TYPES_TEXTE = new Set(['texte', 'textarea', 'select']);

/** A 100-character word without any break point, different for each column. */
const motLong = (i: number) => {
  let mot = `Mot${i}`;
  for (let k = 0; mot.length < 100; k++)
    mot += 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'[(k * 7 + i * 3) % 52];
  return mot;
};
const courriel = (i: number) => `service.technique-colonne${i}@atelier-informatique-exemple.cg`;
const adresse = (i: number) =>
  `https://support.constructeur-exemple.com/telechargements/pilotes/imprimante-laser-${i}?version=2026`;

/** Three records whose every text column holds, in turn, the long word, the address and the URL. */
function enregistrementsHostiles(moduleId: string, orientation: Orientation): Enregistrement[] {
  const def = MODULES.find((m) => m.id === moduleId)!;
  const exemples = exemplesDuModule(moduleId);
  const cles = colonnesListe(def, orientation);
  return [motLong, courriel, adresse].map((valeur, r) => {
    const e: Enregistrement = {
      ...appliquerCalculs(def, exemples[r % exemples.length]),
      id: `${moduleId}-${r}`,
    };
    cles.forEach((cle, i) => {
      const champ = def.champs.find((c) => c.cle === cle);
      if (champ && TYPES_TEXTE.has(champ.type)) e[cle] = valeur(i);
    });
    return e;
  });
}

const STRUCTURE = superposerProfil({ nomOrganisme: 'Atelier Mpila Informatique' });
const contexte = (moduleId: string) => ({
  definition: MODULES.find((m) => m.id === moduleId)!,
  structure: STRUCTURE,
  alignement: reglagesParDefaut(),
  aujourdHui: '14/12/2026',
});

const sansBlancs = (t: string) => t.replace(/[\s\u200B]+/g, '');

interface Lecture {
  /** Every text in the order it is drawn, blanks removed: a wrapped cell reads as one run. */
  readonly texte: string;
  /** The right edge of the rightmost word, in points. */
  readonly droiteMots: number;
  /** The rightmost drawn (non-white) pixel column of every page, in points. */
  readonly droiteEncre: number;
  readonly fichier: string;
}

async function lire(nom: string, desc: DescriptionDocument): Promise<Lecture> {
  const fichier = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(fichier, Buffer.from(await rendrePdf(desc), 'base64'));
  const texte = sansBlancs(execFileSync('pdftotext', ['-raw', fichier, '-'], { encoding: 'utf8' }));
  const boites = execFileSync('pdftotext', ['-bbox', fichier, '-'], { encoding: 'utf8' });
  const droiteMots = Math.max(...[...boites.matchAll(/xMax="([\d.]+)"/g)].map((m) => Number(m[1])));
  // Grey pixels at 36 dpi (half a point each), as a plain PGM per page.
  const base = join(ARTEFACTS, `${nom}-gris`);
  execFileSync('pdftoppm', ['-gray', '-r', '36', fichier, base]);
  let droiteEncre = 0;
  const pages = readdirSync(ARTEFACTS).filter((f) => f.startsWith(`${nom}-gris-`) && f.endsWith('.pgm'));
  for (const f of pages) {
    const octets = readFileSync(join(ARTEFACTS, f));
    unlinkSync(join(ARTEFACTS, f));
    const [, largeur, hauteur] = /^P5\s+(\d+)\s+(\d+)\s+255\s/
      .exec(octets.subarray(0, 40).toString('latin1'))!
      .map(Number);
    const debut = octets.length - largeur * hauteur;
    for (let y = 0; y < hauteur; y++)
      for (let x = largeur - 1; x >= 0; x--)
        if (octets[debut + y * largeur + x] < 200) {
          droiteEncre = Math.max(droiteEncre, (x + 1) * 2);
          break;
        }
  }
  return { texte, droiteMots, droiteEncre, fichier };
}

beforeAll(async () => {
  await chargerPdfMake();
}, 30_000);

describe.each(MODULES.map((m) => m.id))('%s with long words, addresses and URLs', (moduleId) => {
  it.each(['landscape', 'portrait'] as const)(
    'list document in %s: every value of every column on the page',
    async (orientation) => {
      const desc = assemblerListe(
        contexte(moduleId),
        enregistrementsHostiles(moduleId, orientation),
        'État — contrôle',
        orientation,
      );
      const lu = await lire(`${moduleId}-liste-hostile-${orientation}`, desc);
      for (const entete of desc.entetes) expect(lu.texte).toContain(sansBlancs(entete));
      for (const ligne of desc.lignes)
        for (const valeur of ligne) expect(lu.texte).toContain(sansBlancs(valeur));
      for (const total of desc.ligneTotaux ?? []) expect(lu.texte).toContain(sansBlancs(total));
      const g = GEOMETRIE[orientation];
      const bord = g.largeurPage - g.marge;
      expect(lu.droiteMots).toBeLessThanOrEqual(bord + 0.5);
      expect(lu.droiteEncre).toBeLessThanOrEqual(bord + 2);
      if (moduleId === 'module1') dessinerPage(lu.fichier, lu.fichier.replace(/\.pdf$/, '-p1'));
    },
    30_000,
  );
});

describe('record sheet with long values', () => {
  it.each(['portrait', 'landscape'] as const)(
    'in %s: its fixed column shares hold every value',
    async (o) => {
      const [e] = enregistrementsHostiles('module4', 'landscape');
      const def = MODULES.find((m) => m.id === 'module4')!;
      for (const champ of def.champs) if (TYPES_TEXTE.has(champ.type)) e[champ.cle] = motLong(7);
      const desc = assemblerFiche(contexte('module4'), e, def.objetCentral, o);
      const lu = await lire(`module4-fiche-hostile-${o}`, desc);
      for (const ligne of desc.lignes)
        for (const valeur of ligne) expect(lu.texte).toContain(sansBlancs(valeur));
      const g = GEOMETRIE[o];
      expect(lu.droiteEncre).toBeLessThanOrEqual(g.largeurPage - g.marge + 2);
    },
    30_000,
  );
});
