// Waits on the host for the team server's news (a collaborator's change, a first sign-in, a used
// invitation) so that the pull starts at once instead of at the next period, which stays as the
// fallback. One wait at a time; the host answers as soon as its count of news differs from the
// one last seen, so a change that lands between two waits is never missed.

/** The host command behind the wait (`attendre_mutations_wifi`), as JSON text. */
export interface PontVeille {
  attendre(vu: number, attenteMs: number): Promise<string>;
}

/** How long one wait lasts on the host; a stop is noticed at the latest after it. */
export const ATTENTE_VEILLE_MS = 10_000;

/**
 * Asks for a cycle each time the server has news, until the returned function is called. A host
 * that cannot wait (an older one, or a failing call) ends the watch quietly: the period goes on.
 */
export function veillerNouveautes(pont: PontVeille, demander: () => Promise<unknown>): () => void {
  let arrete = false;
  void (async () => {
    // Unknown at first: the first answer comes at once and only says where the count stands.
    let vu = -1;
    while (!arrete) {
      let nouveautes: unknown;
      try {
        nouveautes = (JSON.parse(await pont.attendre(vu, ATTENTE_VEILLE_MS)) as { nouveautes?: unknown })
          .nouveautes;
      } catch {
        return;
      }
      if (arrete || !Number.isInteger(nouveautes)) return;
      if (nouveautes === vu) continue;
      const premiere = vu === -1;
      vu = nouveautes as number;
      if (!premiere) await demander().catch(() => undefined);
    }
  })();
  return () => {
    arrete = true;
  };
}
