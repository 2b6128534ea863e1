// What one screen asks a module screen to do on arrival, instead of showing its list: a new
// record with some values already given (a ticket for this client), one record's view, or the
// list narrowed to the records a home screen figure counts.
import type { FiltreListe } from '../../domain/tableauDeBord/filtres';

export type Intention =
  | { readonly type: 'nouveau'; readonly valeurs: Readonly<Record<string, unknown>> }
  | { readonly type: 'fiche'; readonly id: string }
  | { readonly type: 'filtre'; readonly filtre: FiltreListe };

/** Opens a module, on its list or on what the intention asks. */
export type OuvrirModule = (moduleId: string, intention?: Intention) => void;
