// What the conflict dialog shows of a conflict: its title, the module's name, the badge and one
// row per field with both values as text. Pure, so the wording is checked without a screen.
import type { DefinitionChamp, Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { estMontantListe } from '../domain/faitsChamps';
import { formaterMontant } from '../domain/monnaie';
import type { Conflit } from '../store/conflits';

/** Bookkeeping fields the owner does not arbitrate. */
const CHAMPS_CACHES = new Set([
  'id',
  'op_uuid',
  'cree_le',
  'modifie_le',
  'version_enregistrement',
  'est_exemple',
  'est_formation',
]);

export const NOM_DIALOGUE_CONFLIT = 'Résolution de conflit de synchronisation';

export interface LigneConflit {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differente: boolean;
}

export function titreConflit(restants: number): string {
  return `Conflit de synchronisation (${restants} restant${restants > 1 ? 's' : ''})`;
}

export function badgeConflit(c: Conflit): string {
  return c.source === 'wifi' ? 'Conflit Wi-Fi (HTTP 409)' : 'Conflit paquet local (.json)';
}

export function nomModuleConflit(c: Conflit): string {
  return MODULES.find((m) => m.table === c.table)?.nom ?? c.table;
}

/** A version as shown in the column headers; a missing one shows as 1. */
export function versionAffichee(r: Enregistrement): number {
  const v = r.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 1;
}

/** A value as text; "—" when absent. Objects and lists are shown as their JSON. */
export function texteValeur(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '—';
  if (typeof valeur === 'object') return JSON.stringify(valeur);
  return String(valeur);
}

/**
 * A field's value as shown: an amount as money when it reads as a number (a CSV import may have
 * stored it as text), anything else as text.
 */
function texteChamp(champ: DefinitionChamp | undefined, valeur: unknown, devise: string): string {
  if (champ && estMontantListe(champ)) {
    const nombre =
      typeof valeur === 'number'
        ? valeur
        : typeof valeur === 'string' && valeur.trim() !== ''
          ? Number(valeur.replace(/[\s\u00a0\u202f]/g, ''))
          : Number.NaN;
    if (Number.isFinite(nombre)) return formaterMontant(nombre, devise);
  }
  return texteValeur(valeur);
}

/**
 * The module's fields in the module's order, whatever order the records were stored in (a CSV
 * import writes its columns in the file's order), then any other field of either side, local
 * first.
 */
export function lignesConflit(c: Conflit, devise: string): LigneConflit[] {
  const champs = MODULES.find((m) => m.table === c.table)?.champs ?? [];
  const presentes = new Set([...Object.keys(c.local), ...Object.keys(c.distant)]);
  const connues = new Set(champs.map((ch) => ch.cle));
  const cles = [
    ...champs.map((ch) => ch.cle).filter((cle) => presentes.has(cle)),
    ...[...presentes].filter((cle) => !connues.has(cle)),
  ];
  return cles
    .filter((cle) => !CHAMPS_CACHES.has(cle))
    .map((cle) => {
      const champ = champs.find((ch) => ch.cle === cle);
      const local = texteChamp(champ, c.local[cle], devise);
      const distant = texteChamp(champ, c.distant[cle], devise);
      return {
        cle,
        libelle: champ?.libelle ?? cle,
        local,
        distant,
        differente: local !== distant,
      };
    });
}

/** Shown once "Reporter" (or the Back key) set the waiting conflicts aside. */
export function messageReport(n: number): string {
  const s = n > 1 ? 's' : '';
  return `${n} conflit${s} reporté${s} : aucune fiche n'a été modifiée. Pour choisir plus tard, importez de nouveau le paquet ou enregistrez de nouveau la fiche.`;
}
