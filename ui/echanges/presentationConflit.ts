// What the conflict dialog shows of a conflict: its title, the module's name, the badge and one
// row per field with both values as text. Pure, so the wording is checked without a screen.
import type { Enregistrement } from '../domain/definition';
import { MODULES } from '../domain/definitions';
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

/** The local record's fields first in their order, then those only the other version has. */
export function lignesConflit(c: Conflit): LigneConflit[] {
  const champs = MODULES.find((m) => m.table === c.table)?.champs ?? [];
  const cles = [...Object.keys(c.local), ...Object.keys(c.distant).filter((k) => !Object.hasOwn(c.local, k))];
  return cles
    .filter((cle) => !CHAMPS_CACHES.has(cle))
    .map((cle) => {
      const local = texteValeur(c.local[cle]);
      const distant = texteValeur(c.distant[cle]);
      return {
        cle,
        libelle: champs.find((ch) => ch.cle === cle)?.libelle ?? cle,
        local,
        distant,
        differente: local !== distant,
      };
    });
}
