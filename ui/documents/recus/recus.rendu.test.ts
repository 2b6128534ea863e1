// Receipts as the printer gets them: real PDFs at 58 and 80 mm, drawn by pdftoppm at the head's
// 203 dpi (pictures kept under test-artefacts/recus/), every word found by pdftotext inside the
// printable width, the amounts and the number in the text, the QR code read back by zbarimg.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { MODULES } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { definitionBande } from '../bande/pdfBande';
import { GEOMETRIE_BANDE, type ContenuBande, type LargeurPapier } from '../bande/types';
import { mmEnPoints } from '../bande/mesures';
import { chargerPdfMake, creerPdfBase64 } from '../pdf/chargeur';
import { motsPdf } from '../pdf/poppler-test';
import { contenuRecuCaisse, contenuRecuTicket, type ContexteRecu } from './contenuRecu';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'recus',
);
mkdirSync(ARTEFACTS, { recursive: true });

const DEF_TICKETS = MODULES.find((m) => m.id === 'module1')!;
const MOT_100 = 'Anticonstitutionnellement'.repeat(4);

const CTX: ContexteRecu = {
  structure: superposerProfil({
    nomOrganisme: 'Atelier Mpila Informatique',
    niveaux: ['Maintenance & réseaux'],
  }),
  devise: 'FCFA',
  servePar: 'Grâce Mabiala',
  maintenant: new Date(2026, 11, 14, 9, 5),
};

const TICKET = {
  id: 't1',
  numero_ticket: 'INT-2026-0427',
  date_depot: '12/12/2026',
  nom_client: 'Société Congolaise de Distribution et de Maintenance Informatique — Pointe-Noire',
  type_intervention: 'Dépannage PC portable / fixe',
  materiel_modele: `HP EliteBook 840 G5 💻🔧 ${MOT_100}`,
  quantite: 1,
  prix_unitaire: 1_250_000,
  montant_verse: 400_000,
  mode_paiement: 'Mobile Money',
  pieces_posees: [
    {
      ligne: 'p1',
      article_id: 'a1',
      code_article: 'MAT-ATLX-001',
      designation: 'SSD 512 Go NVMe',
      quantite: 2,
      prix_achat: 25_000,
    },
  ],
};

const OPERATION = {
  id: 'c1',
  numero_piece: 'CAI-2026-0815',
  date_operation: '14/12/2026',
  type_operation: 'Encaissement dépannage & réseau',
  libelle_operation: `Ticket INT-2026-0427 ${MOT_100}`,
  mode_paiement: 'Espèces',
  montant_entree: 400_000,
  montant_sortie: 0,
};

async function produire(nom: string, contenu: ContenuBande, largeur: LargeurPapier) {
  const pdf = join(ARTEFACTS, `${nom}-${largeur}mm.pdf`);
  writeFileSync(pdf, Buffer.from(await creerPdfBase64(definitionBande(contenu, largeur)), 'base64'));
  const png = pdf.replace(/\.pdf$/, '');
  execFileSync('pdftoppm', ['-png', '-r', '203', '-singlefile', pdf, png]);
  const texte = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
  const qr = execFileSync('zbarimg', ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', `${png}.png`], {
    encoding: 'utf8',
  }).trim();
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))?.[1]);
  return { pdf, texte, qr, pages, ...motsPdf(pdf) };
}

beforeAll(async () => {
  await chargerPdfMake();
}, 30_000);

describe.each([58, 80] as const)('a receipt on %i mm paper', (largeur) => {
  const g = GEOMETRIE_BANDE[largeur];
  const marge = mmEnPoints((g.papierMm - g.imprimableMm) / 2);

  it.each([
    [
      'ticket',
      () => contenuRecuTicket(DEF_TICKETS, TICKET, CTX),
      'INT-2026-0427',
      ['1 250 000', '400 000', '850 000'],
    ],
    [
      'operation',
      () => contenuRecuCaisse(OPERATION, 'INT-2026-0427', CTX),
      'INT-2026-0427',
      ['400 000', 'CAI-2026-0815'],
    ],
    [
      'operation-seule',
      () => contenuRecuCaisse({ ...OPERATION, montant_entree: 0, montant_sortie: 15_000 }, '', CTX),
      'CAI-2026-0815',
      ['15 000'],
    ],
  ] as const)(
    'of a %s: one page as wide as the paper, every word inside the printable width, the QR readable',
    async (nom, contenu, codeQr, montants) => {
      const r = await produire(nom, contenu(), largeur);
      expect(r.pages).toBe(1);
      expect(r.largeur).toBeCloseTo(mmEnPoints(largeur), 1);
      expect(r.mots.length).toBeGreaterThan(20);
      const dehors = r.mots.filter((m) => m.xMin < marge - 0.5 || m.xMax > r.largeur - marge + 0.5);
      expect(dehors).toEqual([]);
      const texte = r.texte.replace(/\s+/g, ' ').replace(/\u202f|\u00a0/g, ' ');
      for (const m of montants) expect(texte).toContain(m);
      expect(texte).toContain('Grâce Mabiala');
      expect(texte).toContain('Merci de votre confiance');
      expect(r.qr).toBe(codeQr);
    },
    30_000,
  );
});
