// The close report on the receipt printer's strip, as a real PDF at 58 and 80 mm: one page as wide
// as the paper, every word inside the printable width (a 100-character motive included), the figures
// and the mark of an operation changed since the close in the text.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { modificationsApresCloture } from '../../domain/caisse/modifications';
import { preparerCloture } from '../../domain/caisse/preparation';
import { contenuRapportCloture } from '../../domain/caisse/rapport';
import { superposerProfil } from '../../domain/profilStructure';
import { JOUR_CLOTURE, operationCaisse } from './outils-test';
import { mmEnPoints } from '../bande/mesures';
import { definitionBande } from '../bande/pdfBande';
import { GEOMETRIE_BANDE } from '../bande/types';
import { chargerPdfMake, creerPdfBase64 } from '../pdf/chargeur';
import { dessinerPage, motsPdf, pagesPdf, textePdf } from '../pdf/poppler-test';
import { contenuBandeRapportCloture } from './rapportBande';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'recus',
);
mkdirSync(ARTEFACTS, { recursive: true });

const STRUCTURE = superposerProfil({ nomOrganisme: 'Atelier Mpila Informatique' });
const JOUR = JOUR_CLOTURE;
const op = operationCaisse;
const operations = [
  op('501', { montant_entree: 155000 }),
  op('502', { mode_paiement: 'MTN Mobile Money', montant_sortie: 86500 }),
  op('503', { montant_sortie: 14500, numero_piece: 'CAI-' + 'Anticonstitutionnellement'.repeat(4) }),
];

beforeAll(async () => {
  await chargerPdfMake();
}, 30_000);

describe.each([58, 80] as const)('the close report on %i mm paper', (largeur) => {
  it('fits the printable width and holds the count, the totals and the later change', async () => {
    const r = preparerCloture({
      id: 'c1',
      jour: JOUR,
      maintenant: '2026-11-28T17:30:00.000Z',
      utilisateur: 'patron',
      operations,
      comptes: { Espèces: 140000, 'MTN Mobile Money': -86500 },
    });
    if (!r.ok) throw new Error(r.message);
    const apres = [op('501', { montant_entree: 150000, version_enregistrement: 2 }), operations[1]];
    const contenu = contenuRapportCloture(r.cloture, modificationsApresCloture(r.cloture, apres));
    const fichier = join(ARTEFACTS, `rapport-cloture-${largeur}mm.pdf`);
    writeFileSync(
      fichier,
      Buffer.from(
        await creerPdfBase64(definitionBande(contenuBandeRapportCloture(contenu, STRUCTURE), largeur)),
        'base64',
      ),
    );
    dessinerPage(fichier, fichier.replace(/\.pdf$/, ''));

    expect(pagesPdf(fichier)).toBe(1);
    const g = GEOMETRIE_BANDE[largeur];
    const marge = mmEnPoints((g.papierMm - g.imprimableMm) / 2);
    const page = motsPdf(fichier);
    expect(page.largeur).toBeCloseTo(mmEnPoints(largeur), 1);
    expect(page.mots.filter((m) => m.xMin < marge - 0.5 || m.xMax > page.largeur - marge + 0.5)).toEqual([]);
    const texte = textePdf(fichier)
      .replace(/\s+/g, ' ')
      .replace(/\u202f|\u00a0/g, ' ');
    for (const attendu of [
      'Rapport de clôture',
      JOUR,
      '140 500 FCFA',
      '-500 FCFA',
      '+155 000 FCFA',
      '-86 500 FCFA',
      'modifiée après clôture',
      'Opérations modifiées après clôture',
    ])
      expect(texte).toContain(attendu);
  }, 30_000);
});
