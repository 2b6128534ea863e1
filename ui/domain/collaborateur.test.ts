import { describe, expect, it } from 'vitest';
import { MESSAGE_IDENTIFIANT_PRIS, MESSAGE_SAISIE_INCOMPLETE, verifierCollaborateur } from './collaborateur';

const saisie = {
  nomComplet: '  Grâce Mabiala ',
  identifiant: '  Grace.M ',
  motDePasse: 'secret',
  pin: '482615',
  role: 'operateur',
  telephoneWhatsapp: ' +242 06 555 12 34 ',
};

describe('a new collaborator', () => {
  it('is trimmed, its identifier lower-cased', () => {
    expect(verifierCollaborateur(saisie, [{ identifiant: 'jean' }])).toEqual({
      ok: true,
      collaborateur: {
        nomComplet: 'Grâce Mabiala',
        identifiant: 'grace.m',
        role: 'operateur',
        telephoneWhatsapp: '+242 06 555 12 34',
      },
    });
  });

  it.each([
    ['an empty name', { nomComplet: '   ' }],
    ['an empty identifier', { identifiant: ' ' }],
    ['a 5-character password', { motDePasse: 'abcde' }],
    ['a 5-digit PIN', { pin: '48261' }],
    ['a PIN with a letter', { pin: '48261a' }],
  ])('is refused with the one combined message for %s', (_nom, change) => {
    expect(verifierCollaborateur({ ...saisie, ...change }, [])).toEqual({
      ok: false,
      message: MESSAGE_SAISIE_INCOMPLETE,
    });
  });

  it('is refused when the identifier exists in any case, the owner included', () => {
    expect(verifierCollaborateur(saisie, [{ identifiant: 'GRACE.M' }])).toEqual({
      ok: false,
      message: MESSAGE_IDENTIFIANT_PRIS,
    });
  });

  it('never gets the owner role', () => {
    const r = verifierCollaborateur({ ...saisie, role: 'proprietaire' }, []);
    expect(r.ok && r.collaborateur.role).toBe('operateur');
  });
});
