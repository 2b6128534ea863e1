// What the output channels need from their surroundings: the host bridge (absent in a plain
// browser), the window, the name of the system the host runs on, and a timer. Tests hand in fakes;
// the application uses the real ones.
import { estDansHote, invoke } from '../../host/host';
import type { CommandesHote, NomCommande } from '../../host/commandes';

export interface PontSortie {
  invoke<N extends NomCommande>(
    nom: N,
    args: CommandesHote[N]['args'],
  ): Promise<CommandesHote[N]['resultat']>;
}

export interface EnvironnementSortie {
  /** The desktop host's commands; undefined in a plain browser. */
  readonly hote: PontSortie | undefined;
  /** The window the page runs in; undefined where there is none. */
  readonly fenetre: (Window & typeof globalThis) | undefined;
  /** Name of the host's operating system, as failure messages write it ("Windows", "Linux"). */
  readonly systeme: string;
  /** Runs `f` after `ms` milliseconds. */
  readonly minuterie: (f: () => void, ms: number) => void;
}

/**
 * The operating system as the user knows it, from the web view's user agent. The desktop host
 * runs on Windows and on Linux; an agent naming neither gets an empty name, and the message then
 * names no system rather than a wrong one.
 */
export function nomSysteme(agent: string): string {
  if (/Windows/i.test(agent)) return 'Windows';
  if (/Android/i.test(agent)) return 'Android';
  if (/Macintosh|Mac OS X/i.test(agent)) return 'macOS';
  if (/Linux|X11/i.test(agent)) return 'Linux';
  return '';
}

/** "Échec d'enregistrement Windows : " and its siblings: the one place the sentence is built. */
export function prefixeEchecEnregistrement(systeme: string): string {
  return systeme ? `Échec d'enregistrement ${systeme} : ` : "Échec d'enregistrement : ";
}

export function environnementReel(): EnvironnementSortie {
  const fenetre = typeof window === 'undefined' ? undefined : window;
  return {
    hote: estDansHote() ? { invoke } : undefined,
    fenetre,
    systeme: nomSysteme(fenetre?.navigator?.userAgent ?? ''),
    minuterie: (f, ms) => void setTimeout(f, ms),
  };
}
