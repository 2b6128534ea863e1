// What each module's list looked like when the user left it (search, filter, sort, scroll), kept
// in memory for as long as the application runs and never stored.
import type { SensTri } from './liste';

export interface EtatVue {
  recherche: string;
  filtreStatut: string;
  triColonne: string | null;
  triSens: SensTri;
  scrollY: number;
}

const vues = new Map<string, EtatVue>();

export function lireVue(moduleId: string): EtatVue | undefined {
  return vues.get(moduleId);
}

export function memoriserVue(moduleId: string, etat: Partial<EtatVue> & Omit<EtatVue, 'scrollY'>): void {
  const avant = vues.get(moduleId);
  vues.set(moduleId, { scrollY: avant?.scrollY ?? 0, ...etat });
}

/** Forgets every module's view (tests). */
export function oublierVues(): void {
  vues.clear();
}
