// The filters the home screen's lines open a module list on. One predicate per filter serves both
// the home screen's figures and the list it opens, so the two always hold the same records.
import { lireNombre, type Enregistrement } from '../definition';
import { sousSeuil } from '../liens/pieces';

export type FiltreListe =
  | { readonly type: 'statut'; readonly statut: string }
  | { readonly type: 'soldeDu' }
  | { readonly type: 'stockBas' }
  | { readonly type: 'jour'; readonly date: string; readonly mode?: string };

/** A ticket still owes money: its balance is above zero. */
export function aSoldeDu(ticket: Enregistrement): boolean {
  return lireNombre(ticket.reste_a_payer) > 0;
}

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

/** Whether a record belongs to the filtered list. */
export function correspondFiltre(filtre: FiltreListe, e: Enregistrement): boolean {
  switch (filtre.type) {
    // Compared as stored text, as an index on the key compares it.
    case 'statut':
      return e.statut === filtre.statut;
    case 'soldeDu':
      return aSoldeDu(e);
    case 'stockBas':
      return sousSeuil(e);
    case 'jour':
      return e.date_operation === filtre.date && (filtre.mode === undefined || modeDe(e) === filtre.mode);
  }
}

/** What an operation is grouped under when its payment mode is empty. */
export const MODE_NON_PRECISE = 'Mode non précisé';

/** The payment mode an operation is counted under. */
export function modeDe(operation: Enregistrement): string {
  const mode = texte(operation.mode_paiement).trim();
  return mode === '' ? MODE_NON_PRECISE : mode;
}

/** The chip's text over the filtered list. */
export function libelleFiltre(filtre: FiltreListe): string {
  switch (filtre.type) {
    case 'statut':
      return `État : ${filtre.statut}`;
    case 'soldeDu':
      return 'Solde à payer non réglé';
    case 'stockBas':
      return "Stock au seuil d'alerte ou en dessous";
    case 'jour':
      return `Opérations du ${filtre.date}${filtre.mode === undefined ? '' : ` · ${filtre.mode}`}`;
  }
}
