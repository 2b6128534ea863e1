// Builds the description of each module document from records and settings: the list document
// (an "état"), the record sheet of one record, the blank entry form filled in by hand on the
// field, and the WhatsApp summary of one record. Everything is assembled afresh for each action.
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../domain/definition';
import { lireNombre } from '../domain/definition';
import { estMontantListe } from '../domain/faitsChamps';
import { formaterMontant } from '../domain/monnaie';
import type { ProfilStructure } from '../domain/profilStructure';
import { LIGNE_ENTETE, alignementEffectif, type ReglagesAlignement } from './alignement';
import { GEOMETRIE } from './geometrie';
import { annexesFiche } from './annexes';
import { signatureDe } from '../domain/liens/signature';
import { TABLE_TICKETS } from '../domain/liens/appareil';
import type { AlignementHorizontal, DescriptionDocument, Orientation } from './types';

export interface ContexteDocument {
  readonly definition: DefinitionModule;
  readonly structure: ProfilStructure;
  readonly alignement: ReglagesAlignement;
  /** JJ/MM/AAAA. */
  readonly aujourdHui: string;
}

/** Rows of a blank entry form, by orientation. */
export const LIGNES_VIERGE: Readonly<Record<Orientation, number>> = { portrait: 12, landscape: 10 };
/** Columns a landscape list document is filled up to with the module's other fields. */
const COLONNES_PAYSAGE = 9;

function champDe(definition: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return definition.champs.find((c) => c.cle === cle);
}

const estVide = (v: unknown): boolean => v === undefined || v === null || String(v).trim() === '';

/** The list columns, in landscape filled up with the other fields, capped for the orientation. */
export function colonnesListe(definition: DefinitionModule, orientation: Orientation): string[] {
  const colonnes = [...definition.colonnes];
  if (orientation === 'landscape') {
    for (const champ of definition.champs) {
      if (colonnes.length >= COLONNES_PAYSAGE) break;
      if (champ.type === 'textarea' || colonnes.includes(champ.cle)) continue;
      colonnes.push(champ.cle);
    }
  }
  return colonnes.slice(0, GEOMETRIE[orientation].colonnesMax);
}

/** A no-break space: an amount such as "100 000 FCFA" never wraps on a page. */
const INSECABLE = '\u00A0';

/** Money as documents print it: the thousands and the currency held together. */
export function montantDocument(valeur: unknown, devise: string): string {
  return formaterMontant(valeur, devise).replace(/ /g, INSECABLE);
}

function texteCellule(champ: DefinitionChamp | undefined, valeur: unknown, devise: string): string {
  if (champ && estMontantListe(champ)) return montantDocument(valeur, devise);
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

/** The first 8 characters of the record's id: how a record without its code is named. */
function idCourt(e: Enregistrement): string {
  return String(e.id ?? '').slice(0, 8);
}

function referenceDe(definition: DefinitionModule, e: Enregistrement): string {
  const valeur = e[definition.colonnes[0]];
  return estVide(valeur) ? idCourt(e) : String(valeur).trim();
}

export function assemblerListe(
  ctx: ContexteDocument,
  enregistrements: readonly Enregistrement[],
  titre: string,
  orientation: Orientation,
): DescriptionDocument {
  const { definition, structure, alignement } = ctx;
  const cles = colonnesListe(definition, orientation);
  const champs = cles.map((cle) => champDe(definition, cle));
  const alignementsEntetes = cles.map((cle, i) =>
    alignementEffectif(alignement, LIGNE_ENTETE, cle, champs[i]),
  );
  const montants = champs.map((c) => c !== undefined && estMontantListe(c));

  let ligneTotaux: string[] | undefined;
  if (montants.some(Boolean) && enregistrements.length >= 2) {
    ligneTotaux = cles.map((cle, i) => {
      if (i === 0) return `TOTAL (${enregistrements.length})`;
      if (!montants[i]) return '';
      const somme = enregistrements.reduce((t, e) => t + lireNombre(e[cle]), 0);
      return montantDocument(somme, structure.devise);
    });
  }

  return {
    titre,
    reference: enregistrements.length === 1 ? referenceDe(definition, enregistrements[0]) : undefined,
    dateDocument: ctx.aujourdHui,
    structure,
    entetes: cles.map((cle, i) => champs[i]?.libelle ?? cle),
    lignes: enregistrements.map((e) =>
      cles.map((cle, i) => texteCellule(champs[i], e[cle], structure.devise)),
    ),
    ligneTotaux,
    alignements: alignementsEntetes.map((a) => a.h),
    alignementsEntetes,
    alignementsCellules: enregistrements.map((e) =>
      cles.map((cle, i) => alignementEffectif(alignement, String(e.id ?? ''), cle, champs[i])),
    ),
    densiteTableau: alignement.densiteGlobale,
    signable: true,
    orientation,
  };
}

export function assemblerFiche(
  ctx: ContexteDocument,
  enregistrement: Enregistrement,
  titre: string,
  orientation: Orientation,
): DescriptionDocument {
  const { definition, structure } = ctx;
  const paires = definition.champs.map((champ) => {
    const valeur = enregistrement[champ.cle];
    if (estMontantListe(champ)) return [champ.libelle, montantDocument(valeur, structure.devise)];
    return [champ.libelle, estVide(valeur) ? '—' : String(valeur).trim()];
  });

  let entetes: string[];
  let lignes: string[][];
  let largeursColonnes: string[];
  if (orientation === 'landscape') {
    const moitie = Math.ceil(paires.length / 2);
    entetes = ['Rubrique', 'Information', 'Rubrique', 'Information'];
    lignes = paires.slice(0, moitie).map((gauche, i) => [...gauche, ...(paires[i + moitie] ?? ['', ''])]);
    largeursColonnes = ['19%', '31%', '19%', '31%'];
  } else {
    entetes = ['Rubrique', 'Information enregistrée'];
    lignes = paires;
    largeursColonnes = ['34%', '66%'];
  }
  const annexes = annexesFiche(definition, enregistrement);
  const signatureClient = definition.table === TABLE_TICKETS ? signatureDe(enregistrement) : undefined;
  return {
    titre,
    reference: referenceDe(definition, enregistrement),
    dateDocument: ctx.aujourdHui,
    structure,
    entetes,
    lignes,
    alignements: entetes.map((): AlignementHorizontal => 'left'),
    largeursColonnes,
    densiteTableau: 'normal',
    signable: true,
    orientation,
    // Only a record with something linked gains the key: every other sheet stays as it was.
    ...(annexes.length > 0 ? { annexes } : {}),
    ...(signatureClient ? { signatureClient } : {}),
  };
}

/**
 * Orientation of the blank entry form: the list orientation once the user changed it during this
 * visit of the module screen, otherwise the remembered one for blank forms.
 */
export function orientationFicheVierge(
  listeChangeeCetteVisite: boolean,
  orientationListe: Orientation,
  orientationVierge: Orientation,
): Orientation {
  return listeChangeeCetteVisite ? orientationListe : orientationVierge;
}

export function titreFicheVierge(definition: DefinitionModule): string {
  return `Fiche de saisie vierge — ${definition.nom}`;
}

export function assemblerFicheVierge(ctx: ContexteDocument, orientation: Orientation): DescriptionDocument {
  const { definition } = ctx;
  const champs = definition.champs
    .filter((c) => c.type !== 'calcule')
    .slice(0, GEOMETRIE[orientation].champsViergeMax);
  const entetes = ['Repère', ...champs.map((c) => c.libelle), 'Reporté', 'Réf. app'];
  const lignes = Array.from({ length: LIGNES_VIERGE[orientation] }, (_, i) => [
    String(i + 1),
    ...champs.map(() => ''),
    '[ ]',
    '',
  ]);
  return {
    titre: titreFicheVierge(definition),
    dateDocument: ctx.aujourdHui,
    structure: ctx.structure,
    entetes,
    lignes,
    alignements: entetes.map((): AlignementHorizontal => 'left'),
    densiteTableau: 'normal',
    signable: false,
    orientation,
    lignesManuscrites: true,
  };
}

/** The record as a WhatsApp message: a bold heading, then one "- label : value" line per filled field. */
export function resumeWhatsApp(
  structure: ProfilStructure,
  definition: DefinitionModule,
  enregistrement: Enregistrement,
): string {
  const lignes = [`*${structure.nomOrganisme} — ${definition.objetCentral}*`];
  for (const champ of definition.champs) {
    const valeur = enregistrement[champ.cle];
    if (estVide(valeur)) continue;
    const texte = estMontantListe(champ) ? formaterMontant(valeur, structure.devise) : String(valeur).trim();
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join('\n');
}
