// The typed client of the host command bridge. The desktop host injects
// `window.__TEKVOR_HOST__` before the page's first script; in a plain browser (a collaborator's
// phone, the tests) it is absent, and that is decided here and nowhere else.
import type { CommandesHote, NomCommande } from './commandes';

interface PontHote {
  invoke(nom: string, args: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    __TEKVOR_HOST__?: PontHote;
  }
}

function pont(): PontHote | undefined {
  return typeof window === 'undefined' ? undefined : window.__TEKVOR_HOST__;
}

/** True inside the desktop host's window; false in a plain browser. */
export function estDansHote(): boolean {
  return pont() !== undefined;
}

/**
 * Calls a host command. Resolves with its result; rejects with an Error whose message is the
 * host's French error text. Outside the host, rejects with "Hôte indisponible".
 */
export async function invoke<N extends NomCommande>(
  nom: N,
  args: CommandesHote[N]['args'],
): Promise<CommandesHote[N]['resultat']> {
  const p = pont();
  if (!p) throw new Error('Hôte indisponible');
  return (await p.invoke(nom, args as Record<string, unknown>)) as CommandesHote[N]['resultat'];
}

export const host = { invoke, estDansHote };
