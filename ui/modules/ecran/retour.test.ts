import { describe, expect, it } from 'vitest';
import { coucheAFermer, type CouchesOuvertes } from './retour';

const fermees: CouchesOuvertes = {
  dialogueFormulaire: false,
  outils: false,
  suppression: false,
  feuille: false,
  visionneuse: false,
  sousVue: 'liste',
};

describe('the layer a back request closes', () => {
  it.each<[string, Partial<CouchesOuvertes>, ReturnType<typeof coucheAFermer>]>([
    [
      'the unsaved-input dialog before the form under it',
      { dialogueFormulaire: true, sousVue: 'formulaire' },
      'dialogueFormulaire',
    ],
    ['the tools drawer before a delete confirmation', { outils: true, suppression: true }, 'outils'],
    ['the delete confirmation before the action sheet', { suppression: true, feuille: true }, 'suppression'],
    ['the action sheet over the list', { feuille: true }, 'feuille'],
    ['the A4 viewer before the record view under it', { visionneuse: true, sousVue: 'fiche' }, 'visionneuse'],
    ['the delete confirmation before the A4 viewer', { suppression: true, visionneuse: true }, 'suppression'],
    [
      'the delete confirmation before the record view',
      { suppression: true, sousVue: 'fiche' },
      'suppression',
    ],
    ['the record view', { sousVue: 'fiche' }, 'sousVue'],
    ['the form', { sousVue: 'formulaire' }, 'sousVue'],
    ['nothing on the bare list', {}, null],
  ])('closes %s', (_cas, ouvertes, attendue) => {
    expect(coucheAFermer({ ...fermees, ...ouvertes })).toBe(attendue);
  });
});
