import { describe, expect, it } from 'vitest';
import { permissionsRole } from '../domain/roles';
import {
  NAVIGATION_INITIALE,
  continuerSaisie,
  intentionTraitee,
  ouvrir,
  quitterSansEnregistrer,
  retourGlobal,
  type Cible,
  type ContexteNavigation,
  type EtatNavigation,
  type Intention,
} from './navigation';
import type { Ecran } from './registre';

const proprietaire: ContexteNavigation = {
  permissions: permissionsRole('proprietaire'),
  collaborateur: false,
};
const module = (moduleId: string): Cible => ({ type: 'module', moduleId });
const ecran = (e: Ecran, reinitialiser = false): Cible => ({ type: 'ecran', ecran: e, reinitialiser });
const rien = { fermerSurcouche: () => false, retourModule: () => false };

function suite(etat: EtatNavigation, cibles: Cible[], ctx = proprietaire): EtatNavigation {
  return cibles.reduce((e, c) => ouvrir(e, c, ctx).etat, etat);
}

describe('navigation history', () => {
  it('module 2 then module 4, back twice: module 2, then home; back on home does nothing', () => {
    let etat = suite(NAVIGATION_INITIALE, [module('module2'), module('module4')]);
    expect(etat.historique).toEqual([{ ecran: 'accueil' }, { ecran: 'module', moduleId: 'module2' }]);
    let r = retourGlobal(etat, rien);
    expect(r.etat).toMatchObject({ ecran: 'module', moduleId: 'module2' });
    r = retourGlobal(r.etat, rien);
    expect(r).toMatchObject({ arrivee: 'accueil', etat: { ecran: 'accueil', historique: [] } });
    etat = r.etat;
    expect(retourGlobal(etat, rien)).toEqual({ etat, arrivee: null });
  });

  it('opening the module already shown adds nothing; 45 navigations keep the last 40', () => {
    const etat = suite(NAVIGATION_INITIALE, [module('module1'), module('module1')]);
    expect(etat.historique).toEqual([{ ecran: 'accueil' }]);
    const cibles = Array.from({ length: 45 }, (_, i) => (i % 2 ? module('module3') : ecran('aide')));
    const longue = suite(NAVIGATION_INITIALE, cibles);
    expect(longue.historique).toHaveLength(40);
    expect(longue.historique.at(-1)).toEqual({ ecran: 'module', moduleId: 'module3' });
  });

  it('going home or asking for a reset empties the history; back from a screen with no history goes home', () => {
    let etat = suite(NAVIGATION_INITIALE, [module('module2'), ecran('aide'), ecran('accueil')]);
    expect(etat.historique).toEqual([]);
    etat = suite(NAVIGATION_INITIALE, [module('module2'), ecran('apropos', true)]);
    expect(etat).toMatchObject({ ecran: 'apropos', historique: [] });
    expect(retourGlobal(etat, rien)).toMatchObject({ arrivee: 'accueil', etat: { ecran: 'accueil' } });
  });

  it('back closes an open drawer or lets the module screen handle it before leaving', () => {
    const etat = { ...suite(NAVIGATION_INITIALE, [module('module2')]), tiroirPlus: true };
    expect(retourGlobal(etat, rien).etat).toMatchObject({ ecran: 'module', tiroirPlus: false });
    const ferme = { ...etat, tiroirPlus: false };
    expect(retourGlobal(ferme, { ...rien, retourModule: () => true })).toEqual({
      etat: ferme,
      arrivee: null,
    });
    expect(retourGlobal(ferme, { ...rien, fermerSurcouche: () => true })).toEqual({
      etat: ferme,
      arrivee: null,
    });
  });
});

describe('refusals by permission', () => {
  it.each([
    ['operateur', false, ['equipe', 'journal', 'parametres'], ['aide', 'formation', 'apropos']],
    ['gestionnaire', false, ['equipe', 'parametres'], ['journal', 'aide']],
    ['proprietaire', true, ['equipe', 'journal', 'parametres'], ['aide', 'formation']],
    ['proprietaire', false, [], ['equipe', 'journal', 'parametres']],
  ] as const)('%s (collaborator device: %s) is refused %j', (role, collaborateur, refuses, permis) => {
    const ctx = { permissions: permissionsRole(role), collaborateur };
    for (const e of refuses) {
      const r = ouvrir(NAVIGATION_INITIALE, ecran(e), ctx);
      expect(r).toEqual({ etat: NAVIGATION_INITIALE, arrivee: null });
    }
    for (const e of permis) expect(ouvrir(NAVIGATION_INITIALE, ecran(e), ctx).arrivee).toBe(e);
  });
});

describe('navigation protection', () => {
  const sale: EtatNavigation = {
    ...suite(NAVIGATION_INITIALE, [module('module1')]),
    sale: true,
    sousVue: 'formulaire',
    tiroirModules: true,
  };

  it('holds the navigation back while the module form is dirty and closes the drawers', () => {
    const r = ouvrir(sale, ecran('parametres'), proprietaire);
    expect(r.arrivee).toBeNull();
    expect(r.etat).toMatchObject({ ecran: 'module', enAttente: ecran('parametres'), tiroirModules: false });
    expect(continuerSaisie(r.etat)).toMatchObject({ ecran: 'module', sale: true, enAttente: null });
    const quitte = quitterSansEnregistrer(r.etat, proprietaire);
    expect(quitte).toMatchObject({
      arrivee: 'parametres',
      etat: { ecran: 'parametres', sale: false, sousVue: 'liste' },
    });
  });

  it('back drops a held-back navigation; back itself is never held back', () => {
    const attente = ouvrir(sale, module('module3'), proprietaire).etat;
    expect(retourGlobal(attente, rien).etat).toMatchObject({
      ecran: 'module',
      moduleId: 'module1',
      enAttente: null,
    });
    expect(retourGlobal({ ...sale, tiroirModules: false }, rien)).toMatchObject({ arrivee: 'accueil' });
  });
});

describe('opening a module on a new record or a record view', () => {
  const nouveau = { type: 'nouveau' as const, valeurs: { nom_client: 'Awa', client_id: 'c1' } };
  const avec = (moduleId: string, intention: Intention = nouveau): Cible => ({
    type: 'module',
    moduleId,
    intention,
  });

  it.each([
    ['another module', 'module4'],
    ['the module on show', 'module1'],
  ])('carries the intention to %s, a new object each time; the screen clears it', (_, moduleId) => {
    const depart = suite(NAVIGATION_INITIALE, [module('module1')]);
    const r = ouvrir(depart, avec(moduleId), proprietaire);
    expect(r).toMatchObject({ arrivee: 'module', etat: { moduleId, intention: nouveau } });
    const encore = ouvrir(r.etat, avec(moduleId), proprietaire).etat;
    expect(encore.intention).toEqual(nouveau);
    expect(encore.intention).not.toBe(r.etat.intention);
    const traitee = intentionTraitee(encore);
    expect(traitee.intention).toBeNull();
    expect(intentionTraitee(traitee)).toBe(traitee);
  });

  it('a dirty form holds the intention back; leaving without saving delivers it, continuing drops it', () => {
    const sale = { ...suite(NAVIGATION_INITIALE, [module('module4')]), sale: true, sousVue: 'fiche' };
    const fiche = avec('module4', { type: 'fiche', id: 'c9' });
    const r = ouvrir(sale, fiche, proprietaire);
    expect(r).toMatchObject({ arrivee: null, etat: { intention: null, enAttente: fiche } });
    expect(continuerSaisie(r.etat)).toMatchObject({ intention: null, enAttente: null });
    expect(quitterSansEnregistrer(r.etat, proprietaire).etat).toMatchObject({
      moduleId: 'module4',
      intention: { type: 'fiche', id: 'c9' },
      sale: false,
    });
  });

  it('a plain navigation or back forgets an intention not yet carried out', () => {
    const r = ouvrir(suite(NAVIGATION_INITIALE, [module('module4')]), avec('module1'), proprietaire);
    expect(ouvrir(r.etat, module('module2'), proprietaire).etat.intention).toBeNull();
    expect(retourGlobal(r.etat, rien).etat).toMatchObject({ moduleId: 'module4', intention: null });
  });
});
