// Which open layer of the module screen the root's back request closes: the innermost one
// first, so that Back never leaves a sub-view while a dialog or drawer still sits over it.
import type { SousVue } from './proprietesEcran';

export interface CouchesOuvertes {
  /** The form's unsaved-input dialog. */
  readonly dialogueFormulaire: boolean;
  /** The phone tools drawer. */
  readonly outils: boolean;
  /** The delete confirmation. */
  readonly suppression: boolean;
  /** The phone action sheet. */
  readonly feuille: boolean;
  /** The A4 viewer. */
  readonly visionneuse: boolean;
  readonly sousVue: SousVue;
}

export type Couche = 'dialogueFormulaire' | 'outils' | 'suppression' | 'visionneuse' | 'feuille' | 'sousVue';

/** The layer a back request closes, or null when only the list is open and the root goes back itself. */
export function coucheAFermer(c: CouchesOuvertes): Couche | null {
  if (c.dialogueFormulaire) return 'dialogueFormulaire';
  if (c.outils) return 'outils';
  if (c.suppression) return 'suppression';
  if (c.visionneuse) return 'visionneuse';
  if (c.feuille) return 'feuille';
  if (c.sousVue !== 'liste') return 'sousVue';
  return null;
}
