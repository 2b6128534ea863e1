// Where the store takes its times and identifiers from. Production uses the system clock and
// the web view's random UUIDs; tests swap in a fixed clock or a predictable id source so that
// timestamps, ordering and failures can be checked without waiting.

export interface SourcesStore {
  /** The current time. */
  maintenant: () => Date;
  /** A fresh random version-4 UUID in its 36-character text form. */
  nouvelUuid: () => string;
}

/**
 * A random version-4 UUID. `crypto.randomUUID` exists only in secure contexts; a collaborator's
 * browser on plain http has secure random bytes alone, from which the same form is built.
 */
export function uuidAleatoire(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  const o = crypto.getRandomValues(new Uint8Array(16));
  o[6] = (o[6] & 0x0f) | 0x40;
  o[8] = (o[8] & 0x3f) | 0x80;
  const h = Array.from(o, (x) => x.toString(16).padStart(2, '0')).join('');
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

const SOURCES_SYSTEME: SourcesStore = {
  maintenant: () => new Date(),
  nouvelUuid: uuidAleatoire,
};

let sources: SourcesStore = SOURCES_SYSTEME;

/** Replaces some of the sources; returns a function that puts the previous ones back. */
export function reglerSources(remplacement: Partial<SourcesStore>): () => void {
  const precedentes = sources;
  sources = { ...precedentes, ...remplacement };
  return () => {
    sources = precedentes;
  };
}

/** Puts the system clock and UUID source back. */
export function retablirSourcesSysteme(): void {
  sources = SOURCES_SYSTEME;
}

/** The current time as a timestamp text: ISO 8601 UTC with milliseconds and Z, 24 characters. */
export function horodatageMaintenant(): string {
  return sources.maintenant().toISOString();
}

export function nouvelUuid(): string {
  return sources.nouvelUuid();
}

/**
 * A clock for tests: starts at `debut` and moves on by `pasMs` milliseconds at each reading,
 * so consecutive timestamps differ unless the step is 0.
 */
export function horlogeReglee(debut: string, pasMs = 1): () => Date {
  let t = Date.parse(debut);
  return () => {
    const d = new Date(t);
    t += pasMs;
    return d;
  };
}
