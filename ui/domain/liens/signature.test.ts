import { describe, expect, it } from 'vitest';
import {
  HAUTEUR_SIGNATURE_MAX,
  LARGEUR_SIGNATURE_MAX,
  MARGE_SIGNATURE,
  MESSAGE_SIGNATURE_ILLISIBLE,
  TAILLE_SIGNATURE_MAX,
  cadrer,
  messageSignatureTropLourde,
  signatureDe,
  verifierSignature,
} from './signature';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';

describe('a signature kept on a ticket', () => {
  it.each([
    ['a small PNG', PNG, { ok: true }],
    ['a JPEG', 'data:image/jpeg;base64,/9j/4AAQ', { ok: false, message: MESSAGE_SIGNATURE_ILLISIBLE }],
    ['a script address', 'javascript:alert(1)', { ok: false, message: MESSAGE_SIGNATURE_ILLISIBLE }],
    ['an empty text', '', { ok: false, message: MESSAGE_SIGNATURE_ILLISIBLE }],
    [
      'a picture over the cap',
      PNG + 'A'.repeat(TAILLE_SIGNATURE_MAX),
      { ok: false, message: messageSignatureTropLourde(PNG.length + TAILLE_SIGNATURE_MAX) },
    ],
  ])('%s', (_, donnees, attendu) => {
    expect(verifierSignature(donnees)).toEqual(attendu);
  });

  it.each([
    [{ signature_client: PNG }, PNG],
    [{ signature_client: '' }, undefined],
    [{}, undefined],
    [{ signature_client: 42 }, undefined],
  ])('is read from %j only when valid', (ticket, attendu) => {
    expect(signatureDe(ticket)).toBe(attendu);
  });
});

describe('cropping the strokes', () => {
  it('keeps a small drawing at its size, cropped to the strokes with a margin', () => {
    const c = cadrer([
      [
        { x: 100, y: 50 },
        { x: 160, y: 80 },
      ],
      [{ x: 120, y: 40 }],
    ]);
    expect(c).toEqual({
      x: 100 - MARGE_SIGNATURE,
      y: 40 - MARGE_SIGNATURE,
      largeur: 60 + 2 * MARGE_SIGNATURE,
      hauteur: 40 + 2 * MARGE_SIGNATURE,
      echelle: 1,
    });
  });

  it.each([
    ['wide', 1600, 100],
    ['tall', 200, 900],
  ])('scales a %s drawing down to fit, keeping its proportions', (_, largeur, hauteur) => {
    const c = cadrer([
      [
        { x: 0, y: 0 },
        { x: largeur, y: hauteur },
      ],
    ])!;
    expect(c.largeur).toBeLessThanOrEqual(LARGEUR_SIGNATURE_MAX);
    expect(c.hauteur).toBeLessThanOrEqual(HAUTEUR_SIGNATURE_MAX);
    expect(Math.max(c.largeur / LARGEUR_SIGNATURE_MAX, c.hauteur / HAUTEUR_SIGNATURE_MAX)).toBeCloseTo(1, 2);
    expect(c.largeur / c.hauteur).toBeCloseTo(
      (largeur + 2 * MARGE_SIGNATURE) / (hauteur + 2 * MARGE_SIGNATURE),
      1,
    );
  });

  it('has nothing to crop on a blank pad', () => {
    expect(cadrer([])).toBeNull();
    expect(cadrer([[]])).toBeNull();
  });
});
