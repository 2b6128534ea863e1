import { describe, expect, it } from 'vitest';
import { cadreZoom, calculerZoom, indicateurZoom, zoomArriere, zoomAvant, type MesureZoom } from './zoom';

const portrait = (m: Partial<MesureZoom>): MesureZoom => ({
  mode: 'width',
  zoom: 1,
  largeurScene: 1000,
  hauteurScene: 800,
  largeurFeuille: 794,
  hauteurFeuille: 1123,
  orientation: 'portrait',
  ...m,
});

describe('viewer zoom', () => {
  it.each([
    ['a 300 px stage fits a portrait sheet at 0.3526', portrait({ largeurScene: 300 }), 0.3526],
    ['a 2000 px stage never enlarges beyond 1', portrait({ largeurScene: 2000 }), 1],
    [
      'a tiny stage is taken as 240 px of room',
      portrait({ largeurScene: 50 }),
      Math.round((240 / 794) * 1e4) / 1e4,
    ],
    [
      'the page mode also fits the height',
      portrait({ mode: 'page', largeurScene: 2000, hauteurScene: 600 }),
      0.5165,
    ],
    [
      'a sheet grown taller than A4 fits by its drawn height',
      portrait({ mode: 'page', largeurScene: 2000, hauteurScene: 1020, hauteurFeuille: 2000 }),
      0.5,
    ],
    [
      'a landscape sheet fits by its own width',
      portrait({ largeurScene: 582, largeurFeuille: 1123, hauteurFeuille: 794, orientation: 'landscape' }),
      0.5004,
    ],
    ['the manual mode keeps the zoom', portrait({ mode: 'manual', zoom: 1.7, largeurScene: 300 }), 1.7],
  ])('%s', (_, mesure, attendu) => {
    expect(calculerZoom(mesure)).toBe(attendu);
  });

  it('keeps the current zoom when the fitted one differs by 0.004 or less', () => {
    expect(calculerZoom(portrait({ zoom: 0.354, largeurScene: 300 }))).toBe(0.354);
    expect(calculerZoom(portrait({ zoom: 0.348, largeurScene: 300 }))).toBe(0.3526);
  });

  it.each([
    [zoomAvant, 1.95, 2],
    [zoomAvant, 1, 1.12],
    [zoomAvant, 0.3526, 0.473],
    [zoomArriere, 0.25, 0.2],
    [zoomArriere, 1, 0.88],
  ])('%o from %d gives %d', (pas, depart, attendu) => {
    expect(pas(depart)).toBe(attendu);
  });

  it('shows the zoom as a whole percentage and frames the scaled sheet in whole pixels', () => {
    expect(indicateurZoom(0.3526)).toBe('35 %');
    expect(cadreZoom(794, 1123, 0.3526)).toEqual({ largeur: 280, hauteur: 396 });
  });
});
