// What one screen asks a module screen to do on arrival, instead of showing its list: a new
// record with some values already given (a ticket for this client), or one record's view.
export type Intention =
  | { readonly type: 'nouveau'; readonly valeurs: Readonly<Record<string, unknown>> }
  | { readonly type: 'fiche'; readonly id: string };

/** Opens a module, on its list or on what the intention asks. */
export type OuvrirModule = (moduleId: string, intention?: Intention) => void;
