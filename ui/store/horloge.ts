// Where the store takes its times and identifiers from. Production uses the system clock and
// the web view's random UUIDs; tests swap in a fixed clock or a predictable id source so that
// timestamps, ordering and failures can be checked without waiting.

export interface SourcesStore {
  /** The current time. */
  maintenant: () => Date;
  /** A fresh random version-4 UUID in its 36-character text form. */
  nouvelUuid: () => string;
}

const SOURCES_SYSTEME: SourcesStore = {
  maintenant: () => new Date(),
  nouvelUuid: () => crypto.randomUUID(),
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
