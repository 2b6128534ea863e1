// The team server's status as the host reports it, read leniently: a missing or unreadable answer
// reads as a stopped server.

export interface SessionWifi {
  readonly token: string;
  readonly nom_complet: string;
  readonly identifiant: string;
  readonly role: string;
  readonly device_label: string;
  readonly derniere_activite_ms: number;
}

export interface StatutServeur {
  readonly actif: boolean;
  readonly ip: string;
  readonly port: number;
  readonly url_base: string;
  readonly sessions: readonly SessionWifi[];
  readonly revision: number;
}

/** The port the team server listens on. */
export const PORT_WIFI = 47820;

export const STATUT_ARRETE: StatutServeur = Object.freeze({
  actif: false,
  ip: '127.0.0.1',
  port: PORT_WIFI,
  url_base: '',
  sessions: [],
  revision: 0,
});

const texte = (v: unknown) => (typeof v === 'string' ? v : '');

export function lireSessions(v: unknown): SessionWifi[] {
  if (!Array.isArray(v)) return [];
  return v
    .filter((s) => s && typeof s === 'object' && typeof s.token === 'string')
    .map((s) => ({
      token: s.token,
      nom_complet: texte(s.nom_complet),
      identifiant: texte(s.identifiant),
      role: texte(s.role),
      device_label: texte(s.device_label),
      derniere_activite_ms: Number.isFinite(s.derniere_activite_ms) ? s.derniere_activite_ms : 0,
    }));
}

/** A status from the host's JSON text (or an already parsed object). */
export function lireStatut(reponse: unknown): StatutServeur {
  let v: unknown = reponse;
  if (typeof reponse === 'string') {
    try {
      v = JSON.parse(reponse);
    } catch {
      return STATUT_ARRETE;
    }
  }
  if (!v || typeof v !== 'object') return STATUT_ARRETE;
  const o = v as Record<string, unknown>;
  return {
    actif: o.actif === true,
    ip: texte(o.ip) || STATUT_ARRETE.ip,
    port: Number.isInteger(o.port) ? (o.port as number) : PORT_WIFI,
    url_base: texte(o.url_base),
    sessions: lireSessions(o.sessions),
    revision: Number.isInteger(o.revision) ? (o.revision as number) : 0,
  };
}
