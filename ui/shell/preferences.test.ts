import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../store/stockage';
import { lireAffichage, memoriserAffichage } from './affichage';
import { ajusterTitre } from './ajusterTitre';
import { clavierOuvert, dispositionPour, estModeTelephone } from '../domain/fenetre';
import { lireThemeAppareil, lireThemeCompte, memoriserTheme } from './theme';

describe('theme', () => {
  it('two accounts keep their own theme; the device key follows the last change', () => {
    const s = stockageMemoire();
    memoriserTheme(s, 'sombre', 'A');
    memoriserTheme(s, 'clair', 'B');
    expect(lireThemeCompte(s, 'A')).toBe('sombre');
    expect(lireThemeCompte(s, 'B')).toBe('clair');
    expect(lireThemeAppareil(s)).toBe('clair');
    expect(lireThemeCompte(s, 'C')).toBe('clair');
  });

  it.each([
    [{ 'tekvor-theme': 'sombre' }, 'sombre'],
    [{ 'tekvor-theme': 'noir' }, 'clair'],
    [{}, 'clair'],
  ])('device theme from %j is %s', (contenu, theme) =>
    expect(lireThemeAppareil(stockageMemoire(contenu))).toBe(theme),
  );

  it('a failing storage gives the light theme and writes nothing', () => {
    const panne = {
      getItem: () => {
        throw new Error('x');
      },
      setItem: () => {
        throw new Error('x');
      },
      removeItem: () => {},
    };
    expect(lireThemeCompte(panne, 'A')).toBe('clair');
    expect(() => memoriserTheme(panne, 'sombre', 'A')).not.toThrow();
  });
});

describe('display preferences', () => {
  it('first use shows 40 / 2 on a phone and 44 / 8 on a desktop', () => {
    expect(lireAffichage(stockageMemoire(), true, null)).toEqual({
      hauteurChampPx: 40,
      espacementLibellePx: 2,
    });
    expect(lireAffichage(stockageMemoire(), false, 'A')).toEqual({
      hauteurChampPx: 44,
      espacementLibellePx: 8,
    });
  });

  it.each([
    ['{"hauteurChampPx":70,"espacementLibellePx":1}', { hauteurChampPx: 56, espacementLibellePx: 2 }],
    ['{"hauteurChampPx":0,"espacementLibellePx":"12"}', { hauteurChampPx: 44, espacementLibellePx: 8 }],
    ['illisible', { hauteurChampPx: 44, espacementLibellePx: 8 }],
  ])('a stored desktop record %s reads as %j', (texte, attendu) => {
    expect(lireAffichage(stockageMemoire({ 'tekvor-form-affichage': texte }), false, null)).toEqual(attendu);
  });

  it('a phone record left at 44 / 8 is replaced by 40 / 2 under both keys; a personalised one stays', () => {
    const ancien = JSON.stringify({ hauteurChampPx: 44, espacementLibellePx: 8, versionSchema: 2 });
    const s = stockageMemoire({
      'tekvor-form-affichage-android': ancien,
      'tekvor-form-affichage-android-A': ancien,
    });
    expect(lireAffichage(s, true, 'A')).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    const attendu = {
      hauteurChampPx: 40,
      espacementLibellePx: 2,
      personnaliseParUtilisateur: false,
      versionSchema: 2,
    };
    expect(JSON.parse(s.getItem('tekvor-form-affichage-android')!)).toEqual(attendu);
    expect(JSON.parse(s.getItem('tekvor-form-affichage-android-A')!)).toEqual(attendu);

    const perso = stockageMemoire({
      'tekvor-form-affichage-android': JSON.stringify({
        hauteurChampPx: 44,
        espacementLibellePx: 8,
        personnaliseParUtilisateur: true,
      }),
    });
    expect(lireAffichage(perso, true, null)).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
  });

  it('the account record wins over the device record, and writes keep the personalised flag', () => {
    const s = stockageMemoire({
      'tekvor-form-affichage': JSON.stringify({
        hauteurChampPx: 50,
        espacementLibellePx: 10,
        personnaliseParUtilisateur: true,
      }),
    });
    expect(lireAffichage(s, false, 'A')).toEqual({ hauteurChampPx: 50, espacementLibellePx: 10 });
    memoriserAffichage(s, { hauteurChampPx: 60, espacementLibellePx: 4 }, false, 'A');
    expect(JSON.parse(s.getItem('tekvor-form-affichage')!)).toEqual({
      hauteurChampPx: 56,
      espacementLibellePx: 4,
      personnaliseParUtilisateur: true,
      versionSchema: 2,
    });
    expect(JSON.parse(s.getItem('tekvor-form-affichage-A')!).personnaliseParUtilisateur).toBe(false);
    expect(lireAffichage(s, false, 'A')).toEqual({ hauteurChampPx: 56, espacementLibellePx: 4 });
  });
});

describe('form factor', () => {
  it.each([
    [390, 844, false, true, 'telephone'],
    [639, 900, false, true, 'telephone'],
    [640, 900, false, false, 'tablette'],
    [844, 390, true, true, 'tablette'],
    [844, 390, false, false, 'tablette'],
    [1023, 800, false, false, 'tablette'],
    [1024, 800, false, false, 'bureau'],
  ])('%i × %i (coarse pointer %s): phone mode %s, layout %s', (l, h, grossier, tel, dispo) => {
    expect(estModeTelephone({ largeur: l, hauteur: h, pointeurGrossier: grossier })).toBe(tel);
    expect(dispositionPour(l)).toBe(dispo);
  });

  it('the keyboard is open on phone widths when the viewport shrinks or a text input has focus', () => {
    const input = (type: string) => Object.assign(document_like('INPUT'), { type });
    expect(clavierOuvert(390, 844, 600, null)).toBe(true);
    expect(clavierOuvert(390, 844, 700, null)).toBe(false);
    expect(clavierOuvert(390, 844, 844, input('text'))).toBe(true);
    expect(clavierOuvert(390, 844, 844, input('checkbox'))).toBe(false);
    expect(clavierOuvert(390, 844, 844, input('range'))).toBe(false);
    expect(clavierOuvert(390, 844, 844, document_like('SELECT'))).toBe(true);
    expect(clavierOuvert(800, 1000, 300, document_like('TEXTAREA'))).toBe(false);
  });
});

function document_like(tagName: string): Element {
  return { tagName } as Element;
}

describe('fitting the application name', () => {
  // A text whose width is proportional to size × (1 + 6 × spacing).
  const mesure = (largeurBase: number, boite: number) => (s: { taillePx: number; espacementEm: number }) => ({
    texte: largeurBase * (s.taillePx / 16.5) * (1 + 6 * s.espacementEm),
    boite,
  });

  it('keeps the initial style when it fits or when the box is under 40 px', () => {
    expect(ajusterTitre(mesure(150, 200))).toEqual({ taillePx: 16.5, espacementEm: 0 });
    expect(ajusterTitre(mesure(150, 39))).toEqual({ taillePx: 16.5, espacementEm: 0 });
  });

  it('shrinks the font first, then tightens the spacing, then shrinks to 10 px at most', () => {
    expect(ajusterTitre(mesure(165, 150)).espacementEm).toBe(0);
    expect(ajusterTitre(mesure(165, 150)).taillePx).toBeCloseTo(14.9, 5);
    expect(ajusterTitre(mesure(165, 100))).toEqual({ taillePx: 11.2, espacementEm: -0.02 });
    const serre = ajusterTitre(mesure(165, 80));
    expect(serre.taillePx).toBeCloseTo(10.3, 5);
    expect(serre.espacementEm).toBe(-0.04);
    expect(ajusterTitre(mesure(400, 60))).toEqual({ taillePx: 10, espacementEm: -0.04 });
  });
});
