// Training results: one row per learner and module, the marking rules that turn an attempt into
// the stored row, and the references printed on certificates and diplomas. Pure: the store
// reads and writes the rows, the training screen shows them.
import { dateDuJour } from './dates';
import type { Enregistrement } from './definition';

/** Mark out of 20 from which a module is passed. */
export const SEUIL_REUSSITE = 14;
export const NOMBRE_QUESTIONS = 5;
/** Points given for each right answer: five questions make 20. */
export const POINTS_PAR_BONNE_REPONSE = 4;
/** The product's short code inside certificate and diploma references. */
export const CODE_PRODUIT = 'ATLX';

export type EtatFormation = 'reussi' | 'en_cours';

/** A row of the `formation` table. */
export interface ResultatFormation {
  readonly id: string;
  /** The learner's full name: two accounts with the same name share their results. */
  readonly apprenant_id: string;
  readonly module_id: string;
  readonly etat: EtatFormation;
  /** Best mark obtained, 0 to 20, a multiple of 4. */
  readonly note: number;
  /** JJ/MM/AAAA of the first success; absent before. */
  readonly date_reussite?: string;
  /** JJ/MM/AAAA of issue of the certificate; set with `date_reussite`. */
  readonly date_delivrance?: string;
  readonly reference: string;
}

export function idResultat(apprenant: string, moduleId: string): string {
  return `${apprenant}::${moduleId}`;
}

/** The last four digits of a time in milliseconds, zero-padded. */
function quatreDerniersChiffres(ms: number): string {
  return String(Math.trunc(Math.abs(ms)) % 10000).padStart(4, '0');
}

export function referenceCertificat(moduleId: string, ms: number): string {
  return `CERT-${CODE_PRODUIT}-${moduleId.toUpperCase()}-${quatreDerniersChiffres(ms)}`;
}

export function referenceDiplome(ms: number): string {
  return `DIPL-${CODE_PRODUIT}-${quatreDerniersChiffres(ms)}`;
}

export function noteDeTentative(bonnes: number): number {
  return POINTS_PAR_BONNE_REPONSE * bonnes;
}

export const estReussi = (note: number) => note >= SEUIL_REUSSITE;

/**
 * The row stored after an attempt with `bonnes` right answers: the best mark is kept, the
 * reference is fixed at the first evaluation, and the success and issue dates are set once, at
 * the first success, so a passed module stays passed with its certificate unchanged.
 */
export function resultatApresTentative(
  precedent: ResultatFormation | undefined,
  apprenant: string,
  moduleId: string,
  bonnes: number,
  maintenant: Date,
): ResultatFormation {
  const note = Math.max(precedent?.note ?? 0, noteDeTentative(bonnes));
  const reussi = estReussi(note);
  const aujourdHui = dateDuJour(maintenant);
  const dateReussite = precedent?.date_reussite ?? (reussi ? aujourdHui : undefined);
  const dateDelivrance = precedent?.date_delivrance ?? (reussi ? aujourdHui : undefined);
  return {
    id: idResultat(apprenant, moduleId),
    apprenant_id: apprenant,
    module_id: moduleId,
    etat: reussi ? 'reussi' : 'en_cours',
    note,
    ...(dateReussite !== undefined && { date_reussite: dateReussite }),
    ...(dateDelivrance !== undefined && { date_delivrance: dateDelivrance }),
    reference: precedent?.reference || referenceCertificat(moduleId, maintenant.getTime()),
  };
}

function texte(v: unknown): string | undefined {
  return typeof v === 'string' && v !== '' ? v : undefined;
}

/**
 * A stored row read as a result: a mark outside 0–20 or not a number reads as 0, and the state
 * is recomputed from the mark, so a damaged row never shows a module passed that was not.
 */
export function normaliserResultat(ligne: Enregistrement): ResultatFormation {
  const brute = typeof ligne.note === 'number' ? ligne.note : Number(ligne.note);
  const note = Number.isFinite(brute) ? Math.min(20, Math.max(0, Math.round(brute))) : 0;
  const dateReussite = texte(ligne.date_reussite);
  const dateDelivrance = texte(ligne.date_delivrance);
  return {
    ...ligne,
    id: String(ligne.id ?? ''),
    apprenant_id: String(ligne.apprenant_id ?? ''),
    module_id: String(ligne.module_id ?? ''),
    etat: estReussi(note) ? 'reussi' : 'en_cours',
    note,
    ...(dateReussite !== undefined && { date_reussite: dateReussite }),
    ...(dateDelivrance !== undefined && { date_delivrance: dateDelivrance }),
    reference: String(ligne.reference ?? ''),
  };
}

/**
 * The learner an account's results are filed under: its full name, so that two accounts of one
 * person share them; an account without a full name stands alone under its identifier.
 */
export function apprenantDuCompte(compte: { identifiant: string; nom_complet: string }): string {
  return compte.nom_complet.trim() || compte.identifiant;
}
