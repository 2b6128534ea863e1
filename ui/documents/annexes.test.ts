// A ticket's parts fitted on its record sheet: in the description only when there are parts, and
// drawn by the PDF (read back with pdftotext) and by the print rendition, after the fields and
// before the signature.
import { join } from 'node:path';
import { mkdirSync, writeFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { superposerProfil } from '../domain/profilStructure';
import { reglagesParDefaut } from './alignement';
import { assemblerFiche, type ContexteDocument } from './assemblage';
import { renditionImpression } from './impression';
import { chargerPdfMake } from './pdf/chargeur';
import { textePdf } from './pdf/poppler-test';
import { rendrePdf } from './pdf/rendu';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../test-artefacts/', import.meta.url).pathname,
  'documents',
);

const contexte = (i: number): ContexteDocument => ({
  definition: MODULES[i],
  structure: superposerProfil({ nomOrganisme: 'Atelier Mpila Informatique', villeSignature: 'Pointe-Noire' }),
  alignement: reglagesParDefaut(),
  aujourdHui: '14/12/2026',
});

const pieces = [
  {
    ligne: 'L-1',
    article_id: 'A-1',
    code_article: 'ART-RAM8',
    designation: 'Barrette RAM 8 Go',
    quantite: 2,
    prix_achat: 12000,
  },
  {
    ligne: 'L-2',
    article_id: 'A-2',
    code_article: 'SSD-512',
    designation: 'Disque SSD 512 Go',
    quantite: 1,
    prix_achat: 30000,
  },
];
const ticket: Enregistrement = {
  id: 'T-1',
  numero_ticket: 'INT-2026-0007',
  nom_client: 'Pharmacie du Plateau',
  montant_total: 90000,
  pieces_posees: pieces,
};

beforeAll(async () => {
  await chargerPdfMake();
}, 30_000);

describe("a ticket's record sheet", () => {
  it('carries the parts as code, designation and quantity', () => {
    const desc = assemblerFiche(contexte(0), ticket, 'Ticket IT', 'portrait');
    expect(desc.annexes).toEqual([
      {
        titre: 'Pièces posées',
        entetes: ['Code', 'Désignation', 'Quantité'],
        lignes: [
          ['ART-RAM8', 'Barrette RAM 8 Go', '2'],
          ['SSD-512', 'Disque SSD 512 Go', '1'],
        ],
        alignements: ['left', 'left', 'right'],
      },
    ]);
  });

  it.each([
    ['a ticket without parts', 0, { ...ticket, pieces_posees: [] }],
    ['a ticket of before', 0, { id: 'T-0', numero_ticket: 'INT-1' }],
    ['an article', 2, { id: 'A-1', code_article: 'ART-1', pieces_posees: pieces }],
  ])('leaves %s as it always was, without the key', (_, i, e) => {
    expect(assemblerFiche(contexte(i), e, 'Fiche', 'portrait')).not.toHaveProperty('annexes');
  });

  it.each(['portrait', 'landscape'] as const)(
    'prints them after the fields, before the signature (%s)',
    async (o) => {
      const desc = assemblerFiche(contexte(0), ticket, 'Ticket IT', o);
      mkdirSync(ARTEFACTS, { recursive: true });
      const fichier = join(ARTEFACTS, `ticket-pieces-${o}.pdf`);
      writeFileSync(fichier, Buffer.from(await rendrePdf(desc), 'base64'));
      const texte = textePdf(fichier).replace(/\s+/g, ' ');
      const ordre = [
        'Pharmacie du Plateau',
        'Pièces posées',
        'Code Désignation Quantité',
        'ART-RAM8 Barrette RAM 8 Go 2',
        'SSD-512 Disque SSD 512 Go 1',
        'Fait à Pointe-Noire',
      ];
      const positions = ordre.map((t) => texte.indexOf(t));
      expect(positions.every((p) => p >= 0)).toBe(true);
      expect([...positions].sort((a, b) => a - b)).toEqual(positions);

      const html = renditionImpression(desc);
      const [avant, apres] = html.split('<h2 class="annexe">Pièces posées</h2>');
      expect(avant).toContain('Pharmacie du Plateau');
      expect(apres).toContain('Barrette RAM 8 Go');
      expect(apres).toContain('Fait à Pointe-Noire');
    },
  );
});
