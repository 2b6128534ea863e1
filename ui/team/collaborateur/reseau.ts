// The collaborator device's requests to the team server. Every call answers with the HTTP status
// and the body read as JSON; `statut` null means no answer (the link is down), `corps` null an
// answer that is not JSON. Nothing here throws.

export interface Reponse {
  readonly statut: number | null;
  readonly corps: Record<string, unknown> | null;
  /** The answer declared JSON. */
  readonly json: boolean;
}

export type Requeteur = (chemin: string, init: RequestInit) => Promise<Response>;

const SANS_REPONSE: Reponse = { statut: null, corps: null, json: false };

export function creerReseau(requeteur: Requeteur = (c, i) => fetch(c, i)) {
  async function appeler(
    chemin: string,
    methode: 'GET' | 'POST',
    jeton?: string,
    corps?: unknown,
  ): Promise<Reponse> {
    const entetes: Record<string, string> = { Accept: 'application/json' };
    if (corps !== undefined) entetes['Content-Type'] = 'application/json';
    if (jeton) entetes.Authorization = `Bearer ${jeton}`;
    let reponse: Response;
    try {
      reponse = await requeteur(chemin, {
        method: methode,
        headers: entetes,
        cache: 'no-store',
        body: corps === undefined ? undefined : JSON.stringify(corps),
      });
    } catch {
      return SANS_REPONSE;
    }
    const json = (reponse.headers.get('content-type') ?? '').includes('application/json');
    try {
      const v: unknown = await reponse.json();
      const objet = v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : null;
      return { statut: reponse.status, corps: objet, json };
    } catch {
      return { statut: reponse.status, corps: null, json };
    }
  }

  return {
    info: () => appeler('/api/wifi/info', 'GET'),
    rejoindre: (code: string, device_label: string) =>
      appeler('/api/wifi/rejoindre', 'POST', undefined, { code, device_label }),
    sel: (identifiant: string) =>
      appeler(`/api/wifi/salt?identifiant=${encodeURIComponent(identifiant)}`, 'GET'),
    connexion: (demande: Record<string, string>) => appeler('/api/wifi/login', 'POST', undefined, demande),
    /** With `depuis`, the revision held: the server may answer "unchanged" or the rows changed since. */
    snapshot: (jeton: string, depuis?: number) =>
      appeler(
        depuis === undefined ? '/api/wifi/snapshot' : `/api/wifi/snapshot?depuis=${depuis}`,
        'GET',
        jeton,
      ),
    muter: (jeton: string, mutation: Record<string, unknown>) =>
      appeler('/api/wifi/mutate', 'POST', jeton, mutation),
    deconnexion: (jeton: string) => appeler('/api/wifi/logout', 'POST', jeton, {}),
  };
}

export type ReseauWifi = ReturnType<typeof creerReseau>;
