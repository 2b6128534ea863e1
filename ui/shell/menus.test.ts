// The menu model without React: which entries each menu offers by role, device kind and layout,
// under which labels, and which one stands for the current screen.
import { describe, expect, it } from 'vitest';
import { MODULES } from '../domain/definitions';
import type { Disposition } from '../domain/fenetre';
import { permissionsRole, type Role } from '../domain/roles';
import {
  afficherBarreInferieure,
  afficherBarreLaterale,
  entreesBarreInferieure,
  entreesBarreLaterale,
  sectionsTiroirModules,
  sectionsTiroirPlus,
  type ContexteMenus,
  type EntreeMenu,
  type SectionMenu,
} from './menus';
import type { EtatNavigation } from './navigation';
import type { Ecran } from './registre';

function contexte(
  role: Role,
  collaborateur = false,
  disposition: Disposition = 'telephone',
  nav: ContexteMenus['nav'] = { ecran: 'accueil', moduleId: 'module1' },
): ContexteMenus {
  return { nav, permissions: permissionsRole(role), collaborateur, theme: 'clair', disposition };
}

const libelles = (entrees: EntreeMenu[]) => entrees.map((e) => e.libelle);
const parSection = (sections: SectionMenu[]) =>
  Object.fromEntries(sections.map((s) => [s.titre, libelles(s.entrees)]));
const courants = (entrees: EntreeMenu[]) => entrees.filter((e) => e.courant).map((e) => e.cle);
const toutes = (sections: SectionMenu[]) => sections.flatMap((s) => s.entrees);

const NOMS = MODULES.map((m) => m.nom);
const NOMS_COURTS = MODULES.map((m) => m.nomCourt ?? m.nom);

// The administrative entries each role is offered on the principal; a collaborator device gets none.
const ADMINISTRATION: [Role, boolean, string[], string[]][] = [
  ['proprietaire', false, ['Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256'], ['Équipe', 'Audit']],
  ['gestionnaire', false, ['Journal SHA-256'], ['Audit']],
  ['operateur', false, [], []],
  ['lecteur', false, [], []],
  ['proprietaire', true, [], []],
  ['gestionnaire', true, [], []],
];

describe('modules drawer', () => {
  it.each(ADMINISTRATION)('%s (collaborator device: %s)', (role, collaborateur, admin) => {
    expect(parSection(sectionsTiroirModules(contexte(role, collaborateur)))).toEqual({
      Navigation: ['Tableau de bord'],
      'Modules métier': NOMS,
      'Administration & Outils': [...admin, 'Formation', 'Aide interactive', 'À propos'],
      'Session & Affichage': ['Mode sombre', collaborateur ? 'Déconnexion Wi-Fi' : 'Verrouiller la session'],
    });
  });

  it('keeps its section order and offers the light theme from the dark one', () => {
    const sections = sectionsTiroirModules({ ...contexte('proprietaire'), theme: 'sombre' });
    expect(sections.map((s) => s.titre)).toEqual([
      'Navigation',
      'Modules métier',
      'Administration & Outils',
      'Session & Affichage',
    ]);
    expect(sections[3].entrees[0]).toMatchObject({
      libelle: 'Mode clair',
      icone: 'mode-clair',
      action: { type: 'theme' },
    });
  });
});

describe('Plus drawer', () => {
  it.each(ADMINISTRATION)('%s (collaborator device: %s)', (role, collaborateur, admin) => {
    const audit = admin.map((l) => (l === 'Journal SHA-256' ? 'Audit SHA-256' : l));
    expect(parSection(sectionsTiroirPlus(contexte(role, collaborateur)))).toEqual({
      'Autres modules': NOMS.slice(3),
      'Administration & Outils': ['Tableau de bord', ...audit, 'Formation', 'Aide', 'À propos'],
      'Affichage & Session': ['Mode sombre', collaborateur ? 'Déconnexion Wi-Fi' : 'Verrouiller'],
    });
  });
});

describe('side bar', () => {
  it.each(ADMINISTRATION)(
    '%s (collaborator device: %s), desktop',
    (role, collaborateur, _admin, laterale) => {
      expect(libelles(entreesBarreLaterale(contexte(role, collaborateur, 'bureau')))).toEqual([
        'Accueil',
        ...NOMS,
        ...laterale,
        'Formation',
        'Aide',
        'À propos',
      ]);
    },
  );

  it('uses the short module names on tablets, with the full name as tooltip either way', () => {
    for (const [disposition, attendus] of [
      ['tablette', NOMS_COURTS],
      ['bureau', NOMS],
    ] as const) {
      const modules = entreesBarreLaterale(contexte('lecteur', false, disposition)).slice(1, 6);
      expect(libelles(modules)).toEqual(attendus);
      expect(modules.map((e) => e.titre)).toEqual(NOMS);
    }
  });
});

describe('bottom bar', () => {
  it('holds the first three modules by their short names', () => {
    expect(entreesBarreInferieure(contexte('lecteur'))).toMatchObject(
      MODULES.slice(0, 3).map((m) => ({
        libelle: m.nomCourt,
        icone: m.icone,
        action: { type: 'module', moduleId: m.id },
      })),
    );
  });

  it.each<[string, Disposition, Ecran, string, boolean, boolean]>([
    ['home on a phone', 'telephone', 'accueil', 'liste', false, true],
    ["a module's list", 'telephone', 'module', 'liste', false, true],
    ['a record view', 'telephone', 'module', 'fiche', false, false],
    ['the keyboard up', 'telephone', 'module', 'liste', true, false],
    ['a screen without it', 'telephone', 'aide', 'liste', false, false],
    ['a tablet', 'tablette', 'accueil', 'liste', false, false],
  ])('over %s: shown %#', (_cas, disposition, ecran, sousVue, clavier, attendu) => {
    expect(afficherBarreInferieure(disposition, { ecran, sousVue }, clavier)).toBe(attendu);
  });
});

describe('current entry and actions', () => {
  const menus = (ctx: ContexteMenus) => ({
    tiroir: toutes(sectionsTiroirModules(ctx)),
    plus: toutes(sectionsTiroirPlus(ctx)),
    laterale: entreesBarreLaterale(ctx),
    inferieure: entreesBarreInferieure(ctx),
  });

  it.each<[Pick<EtatNavigation, 'ecran' | 'moduleId'>, Record<string, string[]>]>([
    [
      { ecran: 'accueil', moduleId: 'module2' },
      { tiroir: ['accueil'], plus: ['accueil'], laterale: ['accueil'], inferieure: [] },
    ],
    [
      { ecran: 'module', moduleId: 'module2' },
      { tiroir: ['module2'], plus: [], laterale: ['module2'], inferieure: ['module2'] },
    ],
    [
      { ecran: 'module', moduleId: 'module5' },
      { tiroir: ['module5'], plus: ['module5'], laterale: ['module5'], inferieure: [] },
    ],
    [
      { ecran: 'journal', moduleId: 'module1' },
      { tiroir: ['journal'], plus: ['journal'], laterale: ['journal'], inferieure: [] },
    ],
  ])('on %o', (nav, attendus) => {
    const m = menus(contexte('proprietaire', false, 'bureau', nav));
    expect({
      tiroir: courants(m.tiroir),
      plus: courants(m.plus),
      laterale: courants(m.laterale),
      inferieure: courants(m.inferieure),
    }).toEqual(attendus);
  });

  it('only the home entries clear the history', () => {
    const { tiroir, plus, laterale } = menus(contexte('proprietaire', false, 'bureau'));
    const reinitialisent = [...tiroir, ...plus, ...laterale].filter(
      (e) => e.action.type === 'ecran' && e.action.reinitialiser,
    );
    expect(new Set(reinitialisent.map((e) => e.cle))).toEqual(new Set(['accueil']));
    expect(reinitialisent).toHaveLength(3);
  });
});

describe('side bar visibility', () => {
  it.each<[Disposition, boolean, boolean]>([
    ['telephone', true, false],
    ['tablette', false, true],
    ['bureau', true, true],
    ['bureau', false, false],
  ])('%s with the desktop bar unfolded=%s: %s', (disposition, ouverte, attendu) => {
    expect(afficherBarreLaterale(disposition, ouverte)).toBe(attendu);
  });
});
