// The shell's menus as data: for the signed-in role, the device kind, the theme and the layout,
// which entries each menu holds, their labels and icons, which one shows the current screen, and
// what a press asks for. The drawers and bars only draw these and hand the action back.
import type { DefinitionModule } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import type { Disposition } from '../domain/fenetre';
import type { Permissions } from '../domain/roles';
import { ecranAutorise, type Cible, type EtatNavigation } from './navigation';
import { REGISTRE_ECRANS, type Ecran } from './registre';
import type { Theme } from './theme';

/** The phone's bottom bar holds the first modules; the "Plus" drawer holds the others. */
export const MODULES_BARRE_INFERIEURE = 3;

/** What a press on an entry asks for: a navigation, the theme toggle or the lock. */
export type ActionMenu = Cible | { type: 'theme' } | { type: 'verrou' };

export interface EntreeMenu {
  cle: string;
  libelle: string;
  icone: string;
  /** The entry stands for the screen or module on show. */
  courant: boolean;
  action: ActionMenu;
  /** Tooltip, where the label may be shortened. */
  titre?: string;
}

export interface SectionMenu {
  titre: string;
  entrees: EntreeMenu[];
}

export interface ContexteMenus {
  nav: Pick<EtatNavigation, 'ecran' | 'moduleId'>;
  permissions: Permissions;
  collaborateur: boolean;
  theme: Theme;
  disposition: Disposition;
}

/** An entry opening a screen, drawn with the screen's icon; home also clears the history. */
function entreeEcran(ctx: ContexteMenus, ecran: Ecran, libelle: string): EntreeMenu {
  return {
    cle: ecran,
    libelle,
    icone: ecran,
    courant: ctx.nav.ecran === ecran,
    action: { type: 'ecran', ecran, reinitialiser: ecran === 'accueil' },
  };
}

function entreeModule(ctx: ContexteMenus, m: DefinitionModule, libelle = m.nom): EntreeMenu {
  return {
    cle: m.id,
    libelle,
    icone: m.icone,
    courant: ctx.nav.ecran === 'module' && ctx.nav.moduleId === m.id,
    action: { type: 'module', moduleId: m.id },
  };
}

type EcranAdministration = 'parametres' | 'equipe' | 'journal';
const ECRANS_ADMINISTRATION: readonly EcranAdministration[] = ['parametres', 'equipe', 'journal'];

/**
 * The administrative screens a menu names, each under the label it gives; a screen the menu gives
 * no label is left out. Offered on the same terms as opening them is allowed.
 */
function entreesAdministration(
  ctx: ContexteMenus,
  libelles: Partial<Record<EcranAdministration, string>>,
): EntreeMenu[] {
  return ECRANS_ADMINISTRATION.flatMap((ecran) => {
    const libelle = libelles[ecran];
    return libelle !== undefined && ecranAutorise(ecran, ctx) ? [entreeEcran(ctx, ecran, libelle)] : [];
  });
}

function entreesOutils(ctx: ContexteMenus, aide: string, apropos: string): EntreeMenu[] {
  return [
    entreeEcran(ctx, 'formation', 'Formation'),
    entreeEcran(ctx, 'aide', aide),
    entreeEcran(ctx, 'apropos', apropos),
  ];
}

/** The theme toggle names and draws the theme it switches to. */
export function entreeTheme(theme: Theme): EntreeMenu {
  const versSombre = theme === 'clair';
  return {
    cle: 'theme',
    libelle: versSombre ? 'Mode sombre' : 'Mode clair',
    icone: versSombre ? 'mode-sombre' : 'mode-clair',
    courant: false,
    action: { type: 'theme' },
  };
}

/** A collaborator device ends its Wi-Fi session where the principal locks. */
function entreeVerrou(collaborateur: boolean, libellePrincipal: string): EntreeMenu {
  return {
    cle: 'verrou',
    libelle: collaborateur ? 'Déconnexion Wi-Fi' : libellePrincipal,
    icone: 'cadenas',
    courant: false,
    action: { type: 'verrou' },
  };
}

/** The modules drawer ("Menu principal"), on phones and tablets. */
export function sectionsTiroirModules(ctx: ContexteMenus): SectionMenu[] {
  return [
    { titre: 'Navigation', entrees: [entreeEcran(ctx, 'accueil', 'Tableau de bord')] },
    { titre: 'Modules métier', entrees: MODULES.map((m) => entreeModule(ctx, m)) },
    {
      titre: 'Administration & Outils',
      entrees: [
        ...entreesAdministration(ctx, {
          parametres: 'Paramètres',
          equipe: 'Équipe & Wi-Fi',
          journal: 'Journal SHA-256',
        }),
        ...entreesOutils(ctx, 'Aide interactive', 'À propos'),
      ],
    },
    {
      titre: 'Session & Affichage',
      entrees: [entreeTheme(ctx.theme), entreeVerrou(ctx.collaborateur, 'Verrouiller la session')],
    },
  ];
}

/** The "Plus" drawer of the phone's bottom bar: what the bar has no room for. */
export function sectionsTiroirPlus(ctx: ContexteMenus): SectionMenu[] {
  return [
    {
      titre: 'Autres modules',
      entrees: MODULES.slice(MODULES_BARRE_INFERIEURE).map((m) => entreeModule(ctx, m)),
    },
    {
      titre: 'Administration & Outils',
      entrees: [
        entreeEcran(ctx, 'accueil', 'Tableau de bord'),
        ...entreesAdministration(ctx, {
          parametres: 'Paramètres',
          equipe: 'Équipe & Wi-Fi',
          journal: 'Audit SHA-256',
        }),
        ...entreesOutils(ctx, 'Aide', 'À propos'),
      ],
    },
    {
      titre: 'Affichage & Session',
      entrees: [entreeTheme(ctx.theme), entreeVerrou(ctx.collaborateur, 'Verrouiller')],
    },
  ];
}

/**
 * The side bar ("Navigation principale"), on tablets and desktops. The narrow tablet bar uses the
 * short module names, with the full name as tooltip; settings are in the header.
 */
export function entreesBarreLaterale(ctx: ContexteMenus): EntreeMenu[] {
  const etroite = ctx.disposition === 'tablette';
  return [
    entreeEcran(ctx, 'accueil', 'Accueil'),
    ...MODULES.map((m) => ({
      ...entreeModule(ctx, m, etroite ? (m.nomCourt ?? m.nom) : m.nom),
      titre: m.nom,
    })),
    ...entreesAdministration(ctx, { equipe: 'Équipe', journal: 'Audit' }),
    ...entreesOutils(ctx, 'Aide', 'À propos'),
  ];
}

/** The phone's bottom bar ("Navigation mobile"): the first modules by their short names. */
export function entreesBarreInferieure(ctx: ContexteMenus): EntreeMenu[] {
  return MODULES.slice(0, MODULES_BARRE_INFERIEURE).map((m) => entreeModule(ctx, m, m.nomCourt ?? m.nom));
}

/**
 * The bottom bar shows in the phone layout on the screens that have one, only over a module's
 * list, and never while the on-screen keyboard is up.
 */
export function afficherBarreInferieure(
  disposition: Disposition,
  nav: Pick<EtatNavigation, 'ecran' | 'sousVue'>,
  clavierOuvert: boolean,
): boolean {
  return (
    disposition === 'telephone' &&
    REGISTRE_ECRANS[nav.ecran].afficherBarreInferieure &&
    nav.sousVue === 'liste' &&
    !clavierOuvert
  );
}

/** Tablets always show the side bar; desktops unless it was folded away. */
export function afficherBarreLaterale(disposition: Disposition, barreOuverte: boolean): boolean {
  return disposition === 'tablette' || (disposition === 'bureau' && barreOuverte);
}

/** Opening one drawer closes the other; pressing its button again closes it. */
export function basculerTiroirModules(n: EtatNavigation): EtatNavigation {
  return { ...n, tiroirModules: !n.tiroirModules, tiroirPlus: false };
}

export function basculerTiroirPlus(n: EtatNavigation): EtatNavigation {
  return { ...n, tiroirPlus: !n.tiroirPlus, tiroirModules: false };
}

export function fermerTiroirs(n: EtatNavigation): EtatNavigation {
  return { ...n, tiroirModules: false, tiroirPlus: false };
}
