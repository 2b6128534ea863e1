import { describe, expect, it } from 'vitest';
import { superposerProfil } from '../domain/profilStructure';
import { renditionImpression } from './impression';
import type { DescriptionDocument } from './types';

const description = (extra: Partial<DescriptionDocument> = {}): DescriptionDocument => ({
  titre: 'État — <Caisse> & "ventes"',
  reference: 'R&D-1',
  dateDocument: '14/12/2026',
  structure: superposerProfil({ nomOrganisme: 'Atelier <b>Mpila</b>', villeSignature: '' }),
  entetes: ['Code', 'Montant'],
  lignes: [
    ['<script>alert(1)</script>', '1 000 FCFA'],
    ['B"2', '2 000 FCFA'],
  ],
  ligneTotaux: ['TOTAL (2)', '3 000 FCFA'],
  alignements: ['center', 'right'],
  alignementsCellules: [
    [
      { h: 'left', v: 'top', pad: 'compact' },
      { h: 'right', v: 'middle', pad: 'normal' },
    ],
  ],
  densiteTableau: 'confort',
  signable: true,
  orientation: 'landscape',
  ...extra,
});

describe('print rendition', () => {
  it('escapes every text of the description: title, identity, cells, reference', () => {
    const html = renditionImpression(description());
    expect(html).not.toContain('<script>');
    expect(html).not.toContain('<b>Mpila');
    expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(html).toContain('<title>État — &lt;Caisse&gt; &amp; &quot;ventes&quot;</title>');
    expect(html).toContain('B&quot;2');
    expect(html).toContain('Réf. : R&amp;D-1');
  });

  it('asks for the orientation and margins, lays out cells and totals, and closes with the footer', () => {
    const html = renditionImpression(description());
    expect(html).toMatch(/<html lang="fr">/);
    expect(html).toContain('@page { size: A4 landscape; margin: 10mm; }');
    expect(html).toContain('<td style="text-align:left;vertical-align:top;padding:6px 9px">');
    // Second row has no cell alignment: column alignment and the table density.
    expect(html).toContain(
      '<td style="text-align:center;vertical-align:middle;padding:14px 16px">B&quot;2</td>',
    );
    expect(html).toMatch(/<tr class="totaux"><td[^>]*>TOTAL \(2\)<\/td><td style="text-align:right/);
    expect(html).toContain('Fait à ________, le 14/12/2026');
    expect(html).toContain('Signature et cachet');
    expect(html).toContain('A4 Paysage · Page 1 / 1');
    const portrait = renditionImpression(description({ orientation: 'portrait', signable: false }));
    expect(portrait).toContain('@page { size: A4 portrait; margin: 12mm; }');
    expect(portrait).not.toContain('Fait à');
  });

  it('shows an imported image only as an image data URL', () => {
    const html = renditionImpression(
      description({
        structure: superposerProfil({
          afficherLogo: true,
          logoDataUrl: 'javascript:alert(1)',
          apposerCachet: true,
          cachetDataUrl: 'data:image/png;base64,iVBORw0KGgo=',
        }),
      }),
    );
    expect(html).not.toContain('javascript:');
    expect(html).toContain('<img class="cachet" src="data:image/png;base64,iVBORw0KGgo="');
    expect(html).toContain('Signature importée');
  });
});
