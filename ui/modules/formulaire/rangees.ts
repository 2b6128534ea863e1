// Form rows: on desktops each field's width weight packs it into rows of up to 100 (at most four
// fields), lonely short fields are merged back, and each row's weights become whole percentages
// adding up to 100; narrow tablets give every field a row; phones pair half-width fields.
import type { DefinitionChamp, DefinitionModule } from '../../domain/definition';
import { largeurChamp, type ProfilLargeur } from '../../domain/faitsChamps';
import { LARGEUR_TELEPHONE_MAX } from '../../domain/fenetre';
import { presentationChamp } from '../../domain/presentation';

// ---------------------------------------------------------------------------------------------
// Desktop rows

export interface CaseFormulaire {
  readonly champ: DefinitionChamp;
  readonly profil: ProfilLargeur;
  readonly poids: number;
  /** Share of the row, in whole percent. */
  readonly pourcentage: number;
}

type Case = { champ: DefinitionChamp; profil: ProfilLargeur; poids: number };

const POIDS_LIGNE = 100;
const CHAMPS_PAR_LIGNE = 4;
const POIDS_ISOLE_MAX = 30;
const POIDS_FUSION_MAX = 115;
const POURCENTAGE_MIN = 10;
const PASSES_RETRAIT = 4;

const somme = (ligne: readonly Case[]) => ligne.reduce((t, c) => t + c.poids, 0);

function construireLignes(cases: readonly Case[]): Case[][] {
  const lignes: Case[][] = [];
  let courante: Case[] = [];
  const fermer = () => {
    if (courante.length > 0) lignes.push(courante);
    courante = [];
  };
  for (const c of cases) {
    if (c.poids === POIDS_LIGNE) {
      fermer();
      lignes.push([c]);
      continue;
    }
    if (
      courante.length > 0 &&
      (somme(courante) + c.poids > POIDS_LIGNE || courante.length >= CHAMPS_PAR_LIGNE)
    )
      fermer();
    courante.push(c);
  }
  fermer();
  return lignes;
}

/** A row left with one small field joins the row before, or borrows that row's last field. */
function fusionner(lignes: Case[][]): Case[][] {
  const resultat = lignes.map((l) => [...l]);
  let i = 1;
  while (i < resultat.length) {
    const ligne = resultat[i];
    const precedente = resultat[i - 1];
    if (ligne.length === 1 && ligne[0].poids <= POIDS_ISOLE_MAX && precedente[0].poids !== POIDS_LIGNE) {
      if (precedente.length < CHAMPS_PAR_LIGNE && somme(precedente) + ligne[0].poids <= POIDS_FUSION_MAX) {
        precedente.push(ligne[0]);
        resultat.splice(i, 1);
        continue;
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop()!);
    }
    i += 1;
  }
  return resultat;
}

/** Whole percentages of a row's weights, adding up to 100 wherever the floor of 10 allows. */
export function pourcentagesLigne(poids: readonly number[]): number[] {
  if (poids.length === 1) return [100];
  const total = poids.reduce((t, p) => t + p, 0);
  if (total === 100) return [...poids];
  const exacts = poids.map((p) => (p * 100) / total);
  const parts = exacts.map((x) => Math.max(POURCENTAGE_MIN, Math.floor(x)));
  let ecart = 100 - parts.reduce((t, p) => t + p, 0);
  const positions = poids.map((_, i) => i);
  if (ecart > 0) {
    const ordre = [...positions].sort(
      (a, b) =>
        exacts[b] - Math.floor(exacts[b]) - (exacts[a] - Math.floor(exacts[a])) ||
        poids[b] - poids[a] ||
        a - b,
    );
    for (let k = 0; ecart > 0; k = (k + 1) % ordre.length, ecart -= 1) parts[ordre[k]] += 1;
  } else if (ecart < 0) {
    for (let passe = 0; passe < PASSES_RETRAIT && ecart < 0; passe += 1) {
      const ordre = [...positions].sort((a, b) => parts[b] - parts[a] || a - b);
      for (const i of ordre) {
        if (ecart === 0) break;
        if (parts[i] > POURCENTAGE_MIN) {
          parts[i] -= 1;
          ecart += 1;
        }
      }
    }
  }
  return parts;
}

/** The desktop form rows (from 768 px wide) of a module, each field with its percentage of the row. */
export function lignesFormulaire(def: DefinitionModule): CaseFormulaire[][] {
  const cases = def.champs.map((champ) => ({ champ, ...largeurChamp(champ) }));
  return fusionner(construireLignes(cases)).map((ligne) => {
    const parts = pourcentagesLigne(ligne.map((c) => c.poids));
    return ligne.map((c, i) => ({ champ: c.champ, profil: c.profil, poids: c.poids, pourcentage: parts[i] }));
  });
}

// ---------------------------------------------------------------------------------------------
// Phone rows

/**
 * Phone rows: consecutive fields that may take half a row are paired; every other
 * field, and a half-width field left without a partner, takes a full row.
 */
export function lignesTelephone(def: DefinitionModule, devise?: string): DefinitionChamp[][] {
  const lignes: DefinitionChamp[][] = [];
  let enAttente: DefinitionChamp | null = null;
  for (const champ of def.champs) {
    if (presentationChamp(champ, devise).compatibleDemiColonne) {
      if (enAttente) {
        lignes.push([enAttente, champ]);
        enAttente = null;
      } else enAttente = champ;
      continue;
    }
    if (enAttente) lignes.push([enAttente]);
    enAttente = null;
    lignes.push([champ]);
  }
  if (enAttente) lignes.push([enAttente]);
  return lignes;
}

// ---------------------------------------------------------------------------------------------
// Rows for a window width

/** From this width the form uses the weighted rows. */
export const LARGEUR_RANGEES_MIN = 768;

export interface CaseRangee {
  readonly champ: DefinitionChamp;
  /** CSS width of the field in its row ("25%"). */
  readonly largeur: string;
  readonly profil?: ProfilLargeur;
}

/** The form rows for a window width: weighted rows, one field per row, or half rows on phones. */
export function rangeesFormulaire(def: DefinitionModule, largeur: number, devise: string): CaseRangee[][] {
  if (largeur >= LARGEUR_RANGEES_MIN) {
    return lignesFormulaire(def).map((ligne) =>
      ligne.map((c) => ({ champ: c.champ, largeur: `${c.pourcentage}%`, profil: c.profil })),
    );
  }
  if (largeur > LARGEUR_TELEPHONE_MAX) return def.champs.map((champ) => [{ champ, largeur: '100%' }]);
  return lignesTelephone(def, devise).map((ligne) =>
    ligne.map((champ) => ({ champ, largeur: ligne.length === 2 ? '50%' : '100%' })),
  );
}
