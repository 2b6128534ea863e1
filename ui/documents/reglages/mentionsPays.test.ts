import { describe, expect, it } from 'vitest';
import { PROFIL_PAR_DEFAUT, superposerProfil } from '../../domain/profilStructure';
import { changerPays } from './mentionsPays';

describe('country change', () => {
  it.each([
    ['CG', 'FCFA', 'République du Congo\nDevise : FCFA (XAF)'],
    ['CI', 'FCFA', "Côte d'Ivoire\nDevise : FCFA (XOF)"],
    ['CD', 'CDF', 'République démocratique du Congo\nDevise : CDF (CDF)'],
  ])('%s sets the currency and rewrites the mentions', (code, devise, mentions) => {
    const p = changerPays(superposerProfil({ nomOrganisme: 'Atelier Mpila' }), code);
    expect(p).toMatchObject({
      paysCode: code,
      devise,
      mentionsDroite: mentions,
      nomOrganisme: 'Atelier Mpila',
    });
  });

  it('replaces mentions typed earlier and leaves the given profile untouched', () => {
    const avant = { ...superposerProfil(PROFIL_PAR_DEFAUT), mentionsDroite: 'RCCM CG-BZV-01\nNIU 123' };
    const apres = changerPays(avant, 'SN');
    expect(apres.mentionsDroite).toBe('Sénégal\nDevise : FCFA (XOF)');
    expect(avant.mentionsDroite).toBe('RCCM CG-BZV-01\nNIU 123');
  });

  it('ignores a code outside the country table', () => {
    const p = superposerProfil(PROFIL_PAR_DEFAUT);
    expect(changerPays(p, 'FR')).toBe(p);
  });
});
