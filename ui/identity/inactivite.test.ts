import { describe, expect, it } from 'vitest';
import { SEUIL_COLLABORATEUR_MS, SEUIL_PRINCIPAL_MS, SurveillanceInactivite } from './inactivite';

const MIN = 60_000;

describe('inactivity rule', () => {
  it('locks once 15 minutes passed since the last activity, not before', () => {
    const s = new SurveillanceInactivite(SEUIL_PRINCIPAL_MS, 0);
    expect(s.doitVerrouiller(15 * MIN - 1)).toBe(false);
    expect(s.doitVerrouiller(15 * MIN)).toBe(true);
    s.activite(10 * MIN);
    expect(s.doitVerrouiller(24 * MIN)).toBe(false);
    expect(s.doitVerrouiller(25 * MIN)).toBe(true);
  });

  it('a window hidden 14 minutes does not lock, 15 minutes does; a shown window forgets the time', () => {
    const s = new SurveillanceInactivite(SEUIL_PRINCIPAL_MS, 0);
    s.masquer(MIN);
    expect(s.afficher(15 * MIN)).toBe(false);
    s.masquer(20 * MIN);
    expect(s.afficher(35 * MIN)).toBe(true);
    expect(s.afficher(60 * MIN)).toBe(false);
  });

  it('uses 5 minutes on a collaborator device', () => {
    const s = new SurveillanceInactivite(SEUIL_COLLABORATEUR_MS, 0);
    expect(s.doitVerrouiller(5 * MIN)).toBe(true);
  });
});
