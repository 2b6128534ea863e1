// Credential hashing shared by every place that stores or checks a PIN or a password. Only the
// web view's cryptography service is used: secrets never leave this module in clear.

/** Cost of one derivation. Slow on purpose: it is what makes a stolen hash expensive to guess. */
export const ITERATIONS_PBKDF2 = 600_000;

/** Signature of a derivation, so callers (and tests) can swap in a cheaper one. */
export type DeriverHash = (secret: string, selHex: string) => Promise<string>;

function versHex(octets: Uint8Array): string {
  let texte = '';
  for (const o of octets) texte += o.toString(16).padStart(2, '0');
  return texte;
}

function depuisHex(hex: string): Uint8Array<ArrayBuffer> {
  if (hex.length % 2 !== 0 || !/^[0-9a-fA-F]*$/.test(hex)) throw new Error('Sel hexadécimal invalide');
  const octets = new Uint8Array(hex.length / 2);
  for (let i = 0; i < octets.length; i++) octets[i] = parseInt(hex.slice(i * 2, i * 2 + 2), 16);
  return octets;
}

/** n bytes of cryptographic randomness as 2n lower-case hex characters. */
export function hexAleatoire(n = 16): string {
  const octets = new Uint8Array(n);
  crypto.getRandomValues(octets);
  return versHex(octets);
}

/**
 * PBKDF2-HMAC-SHA-256 of the UTF-8 secret with the salt written in hex, 256 bits out, as 64
 * lower-case hex characters. Rejects when the salt is not hex text.
 */
export async function deriverHashSecret(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_PBKDF2,
): Promise<string> {
  const cle = await crypto.subtle.importKey('raw', new TextEncoder().encode(secret), 'PBKDF2', false, [
    'deriveBits',
  ]);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: depuisHex(selHex), iterations },
    cle,
    256,
  );
  return versHex(new Uint8Array(bits));
}
