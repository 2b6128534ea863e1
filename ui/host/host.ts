// The typed client of the host command bridge, and the one place that decides whether we run
// inside the host. Two windows carry the bridge: the Linux window injects
// `window.__TEKVOR_HOST__` before the page's first script; the Windows window (the system
// browser on the host's own loopback server) hands a launch secret in the address, and the bridge
// then goes over HTTP (`pontHttp.ts`). In a plain browser (a collaborator's phone, the tests)
// neither is there.
import type { CommandesHote, NomCommande } from './commandes';
import { creerPontHttp, lireCleLancement, signalerPresence, type PontHote } from './pontHttp';

declare global {
  interface Window {
    __TEKVOR_HOST__?: PontHote;
  }
}

let pontFenetreNavigateur: PontHote | undefined;
let cleLue = false;

function pont(): PontHote | undefined {
  if (typeof window === 'undefined') return undefined;
  if (window.__TEKVOR_HOST__) return window.__TEKVOR_HOST__;
  if (!cleLue) {
    cleLue = true;
    const cle = lireCleLancement(window);
    if (cle !== undefined) {
      pontFenetreNavigateur = creerPontHttp(cle, window.fetch.bind(window));
      signalerPresence(cle, window);
    }
  }
  return pontFenetreNavigateur;
}

// Read at once: the secret leaves the address before anything else looks at it, and the host
// learns that its window is open.
pont();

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
