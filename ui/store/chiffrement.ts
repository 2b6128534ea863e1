// The backup file's protection: the contents are encrypted with AES-256-GCM under a key derived
// from the owner's passphrase with PBKDF2-SHA-256. The envelope carries the salt, the IV and the
// ciphertext (tag included) as lists of byte values, so a file is plain JSON that any later build
// can read back. Uses the platform's WebCrypto only: the same code runs in the web view and in
// the tests under Node.

/** PBKDF2 iterations of every new backup, and of a file that does not say. */
export const ITERATIONS_PBKDF2 = 600000;
export const LONGUEUR_MIN_PHRASE = 6;
const OCTETS_SEL = 16;
const OCTETS_IV = 12;

export const MESSAGE_PHRASE_TROP_COURTE = 'La phrase de sauvegarde doit contenir au moins 6 caractères.';

/** A byte list of the envelope: as read from a file, or as just produced by the encryption. */
export type ListeOctets = readonly number[] | Uint8Array;

/** The backup file as written: every field is read back by the decryption except the first three. */
export interface EnveloppeSauvegarde {
  version: number;
  algorithme: string;
  kdf: string;
  iterations: number;
  sel: ListeOctets;
  iv: ListeOctets;
  donnees: ListeOctets;
}

/** Raised when a file cannot be read as a backup (not an envelope, wrong passphrase, altered bytes). */
export class SauvegardeIllisible extends Error {
  constructor(cause?: unknown) {
    super('Sauvegarde illisible', { cause });
    this.name = 'SauvegardeIllisible';
  }
}

/** A passphrase is counted as typed: spaces included, nothing trimmed. */
export function phraseAcceptable(phrase: string): boolean {
  return [...phrase].length >= LONGUEUR_MIN_PHRASE;
}

async function deriverCle(phrase: string, sel: Uint8Array<ArrayBuffer>, iterations: number) {
  const materiau = await crypto.subtle.importKey('raw', new TextEncoder().encode(phrase), 'PBKDF2', false, [
    'deriveKey',
  ]);
  return crypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations },
    materiau,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

/**
 * The AES-256 key bytes PBKDF2-SHA-256 gives for `phrase` and `sel`: the same key `deriverCle`
 * makes, as bytes, so a key kept on this PC encrypts files the passphrase alone decrypts.
 */
export async function deriverOctetsCle(
  phrase: string,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number = ITERATIONS_PBKDF2,
): Promise<Uint8Array<ArrayBuffer>> {
  const materiau = await crypto.subtle.importKey('raw', new TextEncoder().encode(phrase), 'PBKDF2', false, [
    'deriveBits',
  ]);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations },
    materiau,
    256,
  );
  return new Uint8Array(bits);
}

/** A fresh random salt for a new key. */
export function nouveauSel(): Uint8Array<ArrayBuffer> {
  return crypto.getRandomValues(new Uint8Array(OCTETS_SEL));
}

/**
 * Encrypts the compact JSON of `contenu` with a key derived earlier from `sel`: the envelope is
 * the one `chiffrerSauvegarde` writes (that salt, those iterations, a fresh IV), so the ordinary
 * restore reads it with the passphrase.
 */
export async function chiffrerAvecCle(
  contenu: unknown,
  cle: CryptoKey,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number,
): Promise<EnveloppeSauvegarde> {
  const iv = crypto.getRandomValues(new Uint8Array(OCTETS_IV));
  const clair = new TextEncoder().encode(JSON.stringify(contenu));
  const chiffre = await crypto.subtle.encrypt({ name: 'AES-GCM', iv, tagLength: 128 }, cle, clair);
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations,
    sel,
    iv,
    donnees: new Uint8Array(chiffre),
  };
}

/** Encrypts the compact JSON of `contenu`; refuses a passphrase shorter than six characters. */
export async function chiffrerSauvegarde(
  contenu: unknown,
  phrase: string,
  iterations: number = ITERATIONS_PBKDF2,
): Promise<EnveloppeSauvegarde> {
  if (!phraseAcceptable(phrase)) throw new Error(MESSAGE_PHRASE_TROP_COURTE);
  const sel = crypto.getRandomValues(new Uint8Array(OCTETS_SEL));
  const iv = crypto.getRandomValues(new Uint8Array(OCTETS_IV));
  const cle = await deriverCle(phrase, sel, iterations);
  const clair = new TextEncoder().encode(JSON.stringify(contenu));
  const chiffre = await crypto.subtle.encrypt({ name: 'AES-GCM', iv, tagLength: 128 }, cle, clair);
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations,
    sel,
    iv,
    donnees: new Uint8Array(chiffre),
  };
}

const estOctet = (v: number) => Number.isInteger(v) && v >= 0 && v <= 255;

/**
 * A byte list written as `JSON.stringify(…, null, 2)` writes a list one level deep: "[", then each
 * value on its own line after four spaces, separated by commas, then "  ]". Written as ASCII bytes
 * then decoded once, which is far cheaper than joining ten million small strings.
 */
function texteListe(octets: ListeOctets): string {
  if (octets.length === 0) return '[]';
  if (!(octets instanceof Uint8Array) && !octets.every(estOctet))
    return JSON.stringify(Array.from(octets), null, 4).replace(/\n\]$/, '\n  ]');
  // Per value at most ",\n" + four spaces + three digits.
  const sortie = new Uint8Array(octets.length * 9 + 8);
  let p = 0;
  sortie[p++] = 0x5b; // [
  for (let i = 0; i < octets.length; i++) {
    if (i > 0) sortie[p++] = 0x2c; // ,
    sortie[p++] = 0x0a;
    sortie[p++] = 0x20;
    sortie[p++] = 0x20;
    sortie[p++] = 0x20;
    sortie[p++] = 0x20;
    const v = octets[i];
    if (v >= 100) sortie[p++] = 0x30 + Math.floor(v / 100);
    if (v >= 10) sortie[p++] = 0x30 + (Math.floor(v / 10) % 10);
    sortie[p++] = 0x30 + (v % 10);
  }
  sortie[p++] = 0x0a;
  sortie[p++] = 0x20;
  sortie[p++] = 0x20;
  sortie[p++] = 0x5d; // ]
  return new TextDecoder().decode(sortie.subarray(0, p));
}

/**
 * The file text: two-space indentation, so each byte value stands on a line of its own. The text
 * is exactly what `JSON.stringify(enveloppe, null, 2)` gives for lists of numbers, built without
 * its generic walk: a 20,000-record backup has some ten million byte values.
 */
export function texteEnveloppe(e: EnveloppeSauvegarde): string {
  return [
    '{',
    `  "version": ${JSON.stringify(e.version)},`,
    `  "algorithme": ${JSON.stringify(e.algorithme)},`,
    `  "kdf": ${JSON.stringify(e.kdf)},`,
    `  "iterations": ${JSON.stringify(e.iterations)},`,
    `  "sel": ${texteListe(e.sel)},`,
    `  "iv": ${texteListe(e.iv)},`,
    `  "donnees": ${texteListe(e.donnees)}`,
    '}',
  ].join('\n');
}

/** atlx-sauvegarde-<ms>.tekvor.json */
export function nomFichierSauvegarde(ms: number): string {
  return `atlx-sauvegarde-${ms}.tekvor.json`;
}

/** A list of byte values 0–255, or undefined when the field is anything else. */
function octets(valeur: unknown): Uint8Array<ArrayBuffer> | undefined {
  if (valeur instanceof Uint8Array) return new Uint8Array(valeur);
  if (!Array.isArray(valeur)) return undefined;
  const resultat = new Uint8Array(valeur.length);
  for (let i = 0; i < valeur.length; i++) {
    const v: unknown = valeur[i];
    if (typeof v !== 'number' || !Number.isInteger(v) || v < 0 || v > 255) return undefined;
    resultat[i] = v;
  }
  return resultat;
}

/**
 * Reads a backup file's text back to its contents. `version`, `algorithme`, `kdf` and the
 * contents' application are not examined, so a file from another installation is accepted; a
 * missing or zero `iterations` means 600000. Anything that stops the reading (not JSON, missing
 * byte lists, a wrong passphrase, one altered byte) raises `SauvegardeIllisible`.
 */
export async function dechiffrerSauvegarde(enveloppe: unknown, phrase: string): Promise<unknown> {
  if (typeof enveloppe !== 'object' || enveloppe === null) throw new SauvegardeIllisible();
  const e = enveloppe as Record<string, unknown>;
  const sel = octets(e.sel);
  const iv = octets(e.iv);
  const donnees = octets(e.donnees);
  if (!sel || !iv || !donnees || iv.length === 0) throw new SauvegardeIllisible();
  const lues = e.iterations === undefined || e.iterations === 0 ? ITERATIONS_PBKDF2 : e.iterations;
  if (typeof lues !== 'number' || !Number.isInteger(lues) || lues < 1) throw new SauvegardeIllisible();
  try {
    const cle = await deriverCle(phrase, sel, lues);
    const clair = await crypto.subtle.decrypt({ name: 'AES-GCM', iv, tagLength: 128 }, cle, donnees);
    return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(clair)) as unknown;
  } catch (erreur) {
    throw new SauvegardeIllisible(erreur);
  }
}

/** The file text parsed then decrypted; every failure is `SauvegardeIllisible`. */
export async function lireFichierSauvegarde(texte: string, phrase: string): Promise<unknown> {
  let enveloppe: unknown;
  try {
    enveloppe = JSON.parse(texte);
  } catch (erreur) {
    throw new SauvegardeIllisible(erreur);
  }
  return dechiffrerSauvegarde(enveloppe, phrase);
}
