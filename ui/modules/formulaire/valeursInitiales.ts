// Values a new record starts with: generated codes, today's date, the first choice; and the
// values an import row receives for its empty generated fields.
import type { DefinitionChamp, DefinitionModule, Generateur, Enregistrement } from '../../domain/definition';
import { dateDuJour } from '../../domain/dates';

/**
 * A generated code: prefix, year, and the last four digits of the time in milliseconds
 * (INT-2026-4821). Codes are not checked for uniqueness.
 */
export function genererCode(prefixe: string, maintenant: Date = new Date()): string {
  return `${prefixe}-${maintenant.getFullYear()}-${String(maintenant.getTime()).slice(-4).padStart(4, '0')}`;
}

export function valeurGeneree(generateur: Generateur, maintenant: Date = new Date()): string {
  return generateur.type === 'code' ? genererCode(generateur.prefixe, maintenant) : dateDuJour(maintenant);
}

/** Default of a field in a new form: its generated value, else today for a date, else the first choice, else "". */
export function valeurParDefaut(champ: DefinitionChamp, maintenant: Date = new Date()): unknown {
  if (champ.auto) return valeurGeneree(champ.auto, maintenant);
  if (champ.type === 'date') return dateDuJour(maintenant);
  if ((champ.type === 'select' || champ.type === 'statut') && champ.options && champ.options.length > 0)
    return champ.options[0];
  return '';
}

const sansValeur = (valeur: unknown) => valeur === undefined || valeur === null || valeur === '';

/** The values of a new form: the draft's, with the default wherever the draft has nothing. */
export function valeursNouvelles(
  def: DefinitionModule,
  brouillon: Enregistrement | null,
  maintenant: Date = new Date(),
): Record<string, unknown> {
  const valeurs: Record<string, unknown> = {};
  for (const champ of def.champs) {
    const saisie = brouillon?.[champ.cle];
    valeurs[champ.cle] = sansValeur(saisie) ? valeurParDefaut(champ, maintenant) : saisie;
  }
  return valeurs;
}

/** Keys the save itself sets: an edit form never carries them. */
const CLES_ENVELOPPE = new Set([
  'id',
  'op_uuid',
  'version_enregistrement',
  'cree_le',
  'modifie_le',
  'est_exemple',
  'est_formation',
]);

/**
 * The values of an edit form: every field's stored value ("" when none), the record's other keys
 * as stored (the links to other records, which inputs may show or change), plus the record id.
 */
export function valeursEdition(
  def: DefinitionModule,
  enregistrement: Enregistrement,
): Record<string, unknown> {
  const valeurs: Record<string, unknown> = {};
  for (const [cle, valeur] of Object.entries(enregistrement))
    if (!CLES_ENVELOPPE.has(cle)) valeurs[cle] = valeur;
  for (const champ of def.champs)
    valeurs[champ.cle] = sansValeur(enregistrement[champ.cle]) ? '' : enregistrement[champ.cle];
  valeurs.id = enregistrement.id;
  return valeurs;
}
