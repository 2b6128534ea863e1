// Key-value storage of the web view (local and per-tab session storage) behind a tiny interface,
// so that logic can be tested with a plain map and storage failures (quota, private mode,
// disabled storage) never reach the user: preferences and drafts simply fall back to defaults.

export interface Stockage {
  getItem(cle: string): string | null;
  setItem(cle: string, valeur: string): void;
  removeItem(cle: string): void;
}

export function lireCle(stockage: Stockage | undefined, cle: string): string | null {
  try {
    return stockage?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

export function ecrireCle(stockage: Stockage | undefined, cle: string, valeur: string): void {
  try {
    stockage?.setItem(cle, valeur);
  } catch {
    // ignored: the value then lasts only as long as the screen keeps it
  }
}

export function supprimerCle(stockage: Stockage | undefined, cle: string): void {
  try {
    stockage?.removeItem(cle);
  } catch {
    // ignored
  }
}

/** Local storage of the window, or undefined where it cannot even be reached. */
export function stockageLocal(): Stockage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : window.localStorage;
  } catch {
    return undefined;
  }
}

/** Session storage of the tab: survives a reload, not a restart. */
export function stockageSession(): Stockage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : window.sessionStorage;
  } catch {
    return undefined;
  }
}

/** A storage in memory, for tests and for places where none is available. */
export function stockageMemoire(
  initial: Record<string, string> = {},
): Stockage & { contenu: Map<string, string> } {
  const contenu = new Map(Object.entries(initial));
  return {
    contenu,
    getItem: (cle) => contenu.get(cle) ?? null,
    setItem: (cle, valeur) => void contenu.set(cle, String(valeur)),
    removeItem: (cle) => void contenu.delete(cle),
  };
}
