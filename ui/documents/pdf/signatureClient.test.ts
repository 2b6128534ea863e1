// A ticket's deposit sheet signed by the client, through the product's PDF renderer, read back
// with pdftotext, pdfimages and pdftoppm; and the same sheet unsigned, which prints as it always did.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { appliquerCalculs } from '../../domain/definition';
import { trouverModule } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { exemplesDuModule } from '../../store/exemples';
import { reglagesParDefaut } from '../alignement';
import { assemblerFiche } from '../assemblage';
import { renditionImpression } from '../impression';
import type { DescriptionDocument } from '../types';
import { textePdf } from './poppler-test';
import { rendrePdf } from './rendu';

const ARTEFACTS = join(
  process.env.TEKVOR_ARTEFACTS ?? new URL('../../../test-artefacts/', import.meta.url).pathname,
  'documents',
);
mkdirSync(ARTEFACTS, { recursive: true });

/** A black-on-white scribble as the pad saves it: an 8-bit grey PNG with a thick zigzag. */
function pngGribouillis(largeur = 240, hauteur = 80): string {
  const lignes = Buffer.alloc((largeur + 1) * hauteur, 255);
  for (let y = 0; y < hauteur; y++) {
    lignes[y * (largeur + 1)] = 0;
    for (let x = 0; x < largeur; x++) {
      const zigzag = Math.abs(((x * 2) % (2 * hauteur)) - hauteur);
      if (Math.abs(zigzag - y) < 4) lignes[y * (largeur + 1) + 1 + x] = 0;
    }
  }
  const bloc = (type: string, donnees: Buffer) => {
    const tete = Buffer.alloc(4);
    tete.writeUInt32BE(donnees.length);
    const corps = Buffer.concat([Buffer.from(type, 'latin1'), donnees]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(corps));
    return Buffer.concat([tete, corps, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(largeur, 0);
  ihdr.writeUInt32BE(hauteur, 4);
  ihdr[8] = 8; // bits per sample
  ihdr[9] = 0; // grey
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    bloc('IHDR', ihdr),
    bloc('IDAT', deflateSync(lignes)),
    bloc('IEND', Buffer.alloc(0)),
  ]);
  return `data:image/png;base64,${png.toString('base64')}`;
}

const TICKETS = trouverModule('module1')!;
const ticket = appliquerCalculs(TICKETS, { ...exemplesDuModule('module1')[0], id: 'T-1' });
const fiche = (valeurs: Record<string, unknown>) =>
  assemblerFiche(
    {
      definition: TICKETS,
      structure: superposerProfil({ nomOrganisme: 'Atelier Mpila', villeSignature: 'Pointe-Noire' }),
      alignement: reglagesParDefaut(),
      aujourdHui: '14/12/2026',
    },
    { ...ticket, ...valeurs },
    'Ticket IT',
    'portrait',
  );

async function produire(nom: string, desc: DescriptionDocument) {
  const fichier = join(ARTEFACTS, `${nom}.pdf`);
  writeFileSync(fichier, Buffer.from(await rendrePdf(desc), 'base64'));
  const images = execFileSync('pdfimages', ['-list', fichier], { encoding: 'utf8' })
    .split('\n')
    .filter((l) => /^\s*\d+\s+\d+\s+image\b/.test(l)).length;
  // The page drawn in grey at 40 dpi: dark pixels in the lower left quarter, where the client signs.
  execFileSync('pdftoppm', [
    '-gray',
    '-r',
    '40',
    '-f',
    '1',
    '-l',
    '1',
    '-singlefile',
    fichier,
    fichier.slice(0, -4),
  ]);
  const pgm = readFileSync(fichier.replace(/\.pdf$/, '.pgm'));
  const [, l, h] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(pgm.toString('latin1', 0, 30))!.map(Number);
  const debut = pgm.length - l * h;
  let sombres = 0;
  for (let y = Math.floor(h / 2); y < h; y++)
    for (let x = 0; x < l / 2; x++) if (pgm[debut + y * l + x] < 100) sombres++;
  return { texte: textePdf(fichier, { disposition: false }), images, sombres };
}

describe('the deposit sheet and the client’s signature', () => {
  it('draws the signature in the signature block, labelled, beside the workshop’s', async () => {
    const signee = await produire('ticket-signe', fiche({ signature_client: pngGribouillis() }));
    const vierge = await produire('ticket-non-signe', fiche({}));
    expect(signee.texte).toContain('Signature du client');
    expect(signee.images).toBe(1);
    expect(signee.sombres).toBeGreaterThan(vierge.sombres + 20);
    // Apart from the label, the text is the unsigned sheet's.
    expect(signee.texte.replace(/Signature du client\n+/, '')).toBe(vierge.texte);
  }, 30_000);

  it.each([
    ['no signature key', {}],
    ['a removed signature', { signature_client: '' }],
    ['a damaged signature', { signature_client: 'data:image/png;base64,@@' }],
    ['an image that is not a PNG', { signature_client: 'data:image/svg+xml;base64,PHN2Zz4=' }],
  ])('a ticket with %s prints exactly as an unsigned one', async (_, valeurs) => {
    const desc = fiche(valeurs);
    expect(desc).toEqual(fiche({ signature_client: undefined }));
    expect(desc).not.toHaveProperty('signatureClient');
    expect(renditionImpression(desc)).not.toContain('Signature du client');
  });

  it('the print rendition shows the signature as an image of its own', () => {
    const png = pngGribouillis();
    const html = renditionImpression(fiche({ signature_client: png }));
    expect(html).toContain(`<img src="${png}" alt="Signature du client">`);
  });
});
