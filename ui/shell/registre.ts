// The screens of the application and the properties the shell reads for each.

export type Ecran =
  'accueil' | 'module' | 'parametres' | 'equipe' | 'journal' | 'formation' | 'aide' | 'apropos';

export interface EntreeRegistre {
  readonly titreDefaut: string;
  readonly afficherBarreContextuelle: boolean;
  readonly afficherBarreInferieure: boolean;
  readonly afficherBoutonAccueil: boolean;
  /** Leaving this screen with unsaved input asks first. */
  readonly protegeSaisie: boolean;
}

const entree = (
  titreDefaut: string,
  afficherBarreContextuelle: boolean,
  afficherBarreInferieure: boolean,
  afficherBoutonAccueil: boolean,
  protegeSaisie: boolean,
): EntreeRegistre => ({
  titreDefaut,
  afficherBarreContextuelle,
  afficherBarreInferieure,
  afficherBoutonAccueil,
  protegeSaisie,
});

export const REGISTRE_ECRANS: Readonly<Record<Ecran, EntreeRegistre>> = {
  accueil: entree('Tableau de bord', false, true, false, false),
  module: entree('Module métier', false, true, true, true),
  parametres: entree('Paramètres', true, false, true, false),
  equipe: entree('Équipe & Wi-Fi local', true, false, true, false),
  journal: entree("Journal d'audit SHA-256", true, false, true, false),
  formation: entree('Formation hors ligne', true, false, true, false),
  aide: entree('Aide interactive', true, false, true, false),
  apropos: entree('À propos', true, false, true, false),
};
