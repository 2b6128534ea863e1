// Telling a barcode scanner from a person typing: a scanner types the whole code in a fast burst
// of keys and ends it with Enter. Fed key by key with the time of each, so it is tested without
// waiting.

/** Longest gap between two keys of one burst; a person types far slower. */
export const ECART_MAX_RAFALE_MS = 50;
/** Shortest code taken for a scan: two quick keys and Enter are a person. */
export const LONGUEUR_MIN_RAFALE = 4;

export interface Rafale {
  /** A key at `instant` (ms): a code read when it is Enter ending a burst, else null. */
  touche(cle: string, instant: number): string | null;
}

export function creerRafale(): Rafale {
  let tampon = '';
  let dernier = Number.NEGATIVE_INFINITY;
  return {
    touche(cle, instant) {
      const rapide = instant - dernier <= ECART_MAX_RAFALE_MS;
      dernier = instant;
      if (cle === 'Enter') {
        const code = rapide && tampon.length >= LONGUEUR_MIN_RAFALE ? tampon : null;
        tampon = '';
        return code;
      }
      // A scanner presses Shift for capitals like a keyboard does: other keys add nothing.
      if (cle.length !== 1) return null;
      tampon = rapide ? tampon + cle : cle;
      return null;
    },
  };
}
