// The guarantee on a returned device: how long it lasts (a setting of the company profile, so
// backups keep it and the phones read the owner's), until when it runs, and the new ticket a
// return under guarantee starts from.
import type { Enregistrement } from '../definition';
import { formerDate, validerDate } from '../dates';
import { CLE_NUMERO_SERIE, CLE_TICKET_ORIGINE, normaliserSerie } from './appareil';

/** The profile key of the guarantee length, in days. */
export const CLE_DUREE_GARANTIE = 'dureeGarantieJours';
export const DUREE_GARANTIE_PAR_DEFAUT = 90;
/** Lengths the setting accepts, in days, both included (0: no guarantee given). */
export const DUREE_GARANTIE_MIN = 0;
export const DUREE_GARANTIE_MAX = 3650;

export const MESSAGE_DUREE_GARANTIE = `Saisissez une durée de garantie en jours, entre ${DUREE_GARANTIE_MIN} et ${DUREE_GARANTIE_MAX}.`;

/** A typed or stored length in days when it is a whole number within bounds, else null. */
export function lireDureeGarantie(valeur: unknown): number | null {
  const n = typeof valeur === 'string' ? (valeur.trim() === '' ? NaN : Number(valeur.trim())) : valeur;
  if (typeof n !== 'number' || !Number.isInteger(n)) return null;
  return n >= DUREE_GARANTIE_MIN && n <= DUREE_GARANTIE_MAX ? n : null;
}

/** The length the profile sets, or the default when it sets none that is valid. */
export function dureeGarantie(profil: Readonly<Record<string, unknown>>): number {
  return lireDureeGarantie(profil[CLE_DUREE_GARANTIE]) ?? DUREE_GARANTIE_PAR_DEFAUT;
}

/**
 * The last day under guarantee (JJ/MM/AAAA): the return date plus the length in days, across
 * months, years and 29 February. Null when the return date is missing or not a real date.
 */
export function finGarantie(dateRestitution: unknown, jours: number): string | null {
  if (typeof dateRestitution !== 'string') return null;
  const d = validerDate(dateRestitution);
  if (!d.valide || !d.iso) return null;
  const [a, m, j] = d.iso.split('-').map(Number);
  // Noon UTC: the day count never crosses a daylight-saving change.
  const fin = new Date(Date.UTC(a, m - 1, j + jours, 12));
  return formerDate(fin.getUTCFullYear(), fin.getUTCMonth() + 1, fin.getUTCDate());
}

/** Whether a day (JJ/MM/AAAA) is on or before the guarantee's last day. */
export function sousGarantie(fin: string, jour: string): boolean {
  const f = validerDate(fin);
  const d = validerDate(jour);
  return f.valide && d.valide && (d.iso ?? '') <= (f.iso ?? '');
}

/**
 * The values a guarantee return starts with: the first ticket's client, device and serial, no
 * charge for the work, and the link to the first ticket. The rest is a new ticket's defaults.
 */
export function valeursRetourGarantie(premier: Enregistrement): Record<string, unknown> {
  const valeurs: Record<string, unknown> = {
    nom_client: premier.nom_client ?? '',
    materiel_modele: premier.materiel_modele ?? '',
    [CLE_NUMERO_SERIE]: normaliserSerie(premier[CLE_NUMERO_SERIE]),
    prix_unitaire: 0,
    [CLE_TICKET_ORIGINE]: String(premier.id ?? ''),
  };
  if (typeof premier.client_id === 'string' && premier.client_id !== '')
    valeurs.client_id = premier.client_id;
  return valeurs;
}
