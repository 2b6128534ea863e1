// The bridge of the Windows window: the page is shown by the system browser and reaches the
// host's own server on 127.0.0.1 with a launch secret. The host hands the secret in the address's
// fragment (never sent in a request); it is kept in the tab's session storage, so a reload keeps
// it, and taken out of the address at once. Every few seconds the page tells the host it is
// still open; when it goes away it says so, so that closing the window ends the host.

/** The bridge as the page sees it, whichever window carries it. */
export interface PontHote {
  invoke(nom: string, args: Record<string, unknown>): Promise<unknown>;
}

const CLE_STOCKAGE = 'tekvor.cle-lancement';
const PREFIXE_FRAGMENT = '#cle=';
const ENTETE_CLE = 'X-Tekvor-Cle';
export const CHEMIN_COMMANDE = '/__hote/commande';
export const CHEMIN_BATTEMENT = '/__hote/battement';
export const CHEMIN_FERMETURE = '/__hote/fermeture';
const PERIODE_BATTEMENT_MS = 3000;

interface Environnement {
  readonly location: Pick<Location, 'hash' | 'pathname' | 'search'>;
  readonly history: Pick<History, 'replaceState'>;
  readonly sessionStorage: Pick<Storage, 'getItem' | 'setItem'>;
}

/** The launch secret from the address (then removed from it) or from the tab's storage. */
export function lireCleLancement(env: Environnement): string | undefined {
  const { hash } = env.location;
  if (hash.startsWith(PREFIXE_FRAGMENT)) {
    const cle = hash.slice(PREFIXE_FRAGMENT.length);
    env.history.replaceState(null, '', env.location.pathname + env.location.search);
    if (/^[0-9a-f]{64}$/.test(cle)) {
      try {
        env.sessionStorage.setItem(CLE_STOCKAGE, cle);
      } catch {
        // Storage refused: the secret still serves this page until it is reloaded.
      }
      return cle;
    }
  }
  try {
    return env.sessionStorage.getItem(CLE_STOCKAGE) ?? undefined;
  } catch {
    return undefined;
  }
}

interface ReponsePont {
  ok?: boolean;
  resultat?: string;
  erreur?: string;
}

/** The bridge over HTTP: same commands, same results, same refusal texts as the other window. */
export function creerPontHttp(cle: string, envoyer: typeof fetch): PontHote {
  return Object.freeze({
    async invoke(nom: string, args: Record<string, unknown>): Promise<unknown> {
      let reponse: ReponsePont;
      try {
        const r = await envoyer(CHEMIN_COMMANDE, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', [ENTETE_CLE]: cle },
          body: JSON.stringify({ name: nom, args: args ?? {} }),
        });
        reponse = (await r.json()) as ReponsePont;
      } catch {
        // As the other window: a refusal is the text itself.
        throw 'Hôte indisponible';
      }
      if (reponse.ok === true) return JSON.parse(reponse.resultat ?? 'null') as unknown;
      throw reponse.erreur ?? 'Hôte indisponible';
    },
  });
}

/** Tells the host the window is open, now and every few seconds, and when the page goes away. */
export function signalerPresence(cle: string, fenetre: Window): void {
  const battre = () => {
    void fenetre
      .fetch(CHEMIN_BATTEMENT, { method: 'POST', headers: { [ENTETE_CLE]: cle }, keepalive: true })
      .catch(() => undefined);
  };
  battre();
  fenetre.setInterval(battre, PERIODE_BATTEMENT_MS);
  // A beacon cannot carry headers: the secret is its body.
  fenetre.addEventListener('pagehide', () => fenetre.navigator.sendBeacon(CHEMIN_FERMETURE, cle));
}
