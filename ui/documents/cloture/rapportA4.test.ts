// The close report as a real PDF through the product's renderer, read back with pdftotext (the
// first page drawn with pdftoppm under test-artefacts/ to look at), and its print rendition.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { modificationsApresCloture } from '../../domain/caisse/modifications';
import { preparerCloture } from '../../domain/caisse/preparation';
import { contenuRapportCloture } from '../../domain/caisse/rapport';
import { superposerProfil } from '../../domain/profilStructure';
import { JOUR_CLOTURE, operationCaisse } from './outils-test';
import { renditionImpression } from '../impression';
import { dessinerPage, textePdf } from '../pdf/poppler-test';
import { rendrePdf } from '../pdf/rendu';
import { descriptionRapportCloture } from './rapportA4';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'documents',
);
mkdirSync(ARTEFACTS, { recursive: true });

const STRUCTURE = superposerProfil({
  nomOrganisme: 'Atelier Mpila Informatique',
  villeSignature: 'Pointe-Noire',
});
const JOUR = JOUR_CLOTURE;
const op = operationCaisse;
const operations = [
  op('501', { montant_entree: 155000 }),
  op('502', { mode_paiement: 'MTN Mobile Money', montant_sortie: 86500 }),
  op('503', { montant_sortie: 14500, libelle_operation: 'Transport'.repeat(12) }),
];
const r = preparerCloture({
  id: 'c1',
  jour: JOUR,
  maintenant: '2026-11-28T17:30:00.000Z',
  utilisateur: 'patron',
  operations,
  comptes: { Espèces: 140000, 'MTN Mobile Money': -0 },
});
if (!r.ok) throw new Error(r.message);
const cloture = r.cloture;

describe('the close report', () => {
  it('prints the count by mode, the totals and the marks of the changes since, in the PDF', async () => {
    const actuelles = [op('501', { montant_entree: 150000, version_enregistrement: 2 }), operations[1]];
    const contenu = contenuRapportCloture(cloture, modificationsApresCloture(cloture, actuelles));
    const fichier = join(ARTEFACTS, 'rapport-cloture.pdf');
    writeFileSync(
      fichier,
      Buffer.from(await rendrePdf(descriptionRapportCloture(contenu, STRUCTURE, '29/11/2026')), 'base64'),
    );
    dessinerPage(fichier, join(ARTEFACTS, 'rapport-cloture'));
    const texte = textePdf(fichier).replace(/\u00A0/g, ' ');
    expect(texte).toContain(`RAPPORT DE CLÔTURE DU ${JOUR}`);
    const ligne = (debut: string) =>
      texte
        .split('\n')
        .find((l) => l.trim().startsWith(debut))
        ?.trim()
        .split(/\s{2,}/);
    expect(ligne('Espèces')).toEqual([
      'Espèces',
      '155 000 FCFA',
      '14 500 FCFA',
      '140 500 FCFA',
      '140 000 FCFA',
      '-500 FCFA',
    ]);
    expect(ligne('MTN Mobile Money')).toEqual([
      'MTN Mobile Money',
      '0 FCFA',
      '86 500 FCFA',
      '-86 500 FCFA',
      '0 FCFA',
      '+86 500 FCFA',
    ]);
    expect(ligne('TOTAL')).toEqual([
      'TOTAL',
      '155 000 FCFA',
      '101 000 FCFA',
      '54 000 FCFA',
      '140 000 FCFA',
      '+86 000 FCFA',
    ]);
    // The closed amounts stay; the two changed operations carry the mark, the untouched one not.
    // (A narrow cell wraps the mark: "modifiée", then "après clôture" below.)
    expect(ligne('CAI-503')?.at(-1)).toBe('modifiée');
    expect(ligne('CAI-501')).toEqual([
      'CAI-501',
      'Motif 501',
      'Espèces',
      '155 000 FCFA',
      '0 FCFA',
      'modifiée',
    ]);
    expect(ligne('CAI-502')).toEqual(['CAI-502', 'Motif 502', 'MTN Mobile', '0 FCFA', '86 500 FCFA']);
    const marques = texte.slice(texte.indexOf('Opérations modifiées après clôture'));
    expect(marques).toMatch(/CAI-501\s+Modifiée depuis\s+modifiée après clôture/);
    expect(marques).toMatch(/CAI-503\s+Supprimée depuis\s+modifiée après clôture/);
    expect(marques).not.toContain('CAI-502');
    expect(texte).toMatch(/Clôturée le[\s\S]*28\/11\/2026 à \d\d:30\s+patron/);
  });

  it('says a day without operations plainly, and has no changes table when nothing changed', async () => {
    const vide = preparerCloture({
      ...cloture,
      maintenant: cloture.cree_le,
      operations: [],
      comptes: { Espèces: 0 },
    });
    if (!vide.ok) throw new Error(vide.message);
    const desc = descriptionRapportCloture(contenuRapportCloture(vide.cloture, []), STRUCTURE, JOUR);
    const fichier = join(ARTEFACTS, 'rapport-cloture-vide.pdf');
    writeFileSync(fichier, Buffer.from(await rendrePdf(desc), 'base64'));
    const texte = textePdf(fichier);
    expect(texte).toContain('Aucune opération ce jour');
    expect(texte).not.toContain('modifiée après clôture');
    expect(renditionImpression(desc)).toContain('Aucune opération ce jour');
  });
});
