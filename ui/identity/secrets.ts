// Credential hashing shared by every place that stores or checks a PIN or a password; secrets
// never leave this module in clear. The web view's cryptography service does the work where it
// exists. A collaborator's browser on plain http (not a secure context) has no such service, only
// secure random bytes: there the same PBKDF2 runs in a small audited library, slower but equal.
import { pbkdf2Async } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';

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
  subtle: SubtleCrypto | undefined = globalThis.crypto?.subtle,
): Promise<string> {
  const sel = depuisHex(selHex);
  const octets = new TextEncoder().encode(secret);
  if (!subtle) return versHex(await pbkdf2Async(sha256, octets, sel, { c: iterations, dkLen: 32 }));
  const cle = await subtle.importKey('raw', octets, 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations }, cle, 256);
  return versHex(new Uint8Array(bits));
}
