import { describe, expect, it } from 'vitest';
import { deriverHashSecret, hexAleatoire } from './secrets';

describe('credential hashing', () => {
  it('derives the reference PBKDF2-HMAC-SHA-256 value at the real cost of 600000 iterations', async () => {
    // Reference computed independently (Python hashlib.pbkdf2_hmac) for PIN 123456 and this salt.
    const hash = await deriverHashSecret('123456', '00112233445566778899aabbccddeeff');
    expect(hash).toBe('b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec');
  });

  it('reads the salt as bytes written in hex and the secret as UTF-8', async () => {
    const a = await deriverHashSecret('é', 'ab', 1);
    const b = await deriverHashSecret('é', 'AB', 1);
    expect(a).toBe(b);
    expect(a).toMatch(/^[0-9a-f]{64}$/);
    await expect(deriverHashSecret('1', 'abc', 1)).rejects.toThrow('Sel hexadécimal invalide');
  });

  it('gives the same hashes without the web crypto service (a browser on plain http)', async () => {
    // RFC-style reference: PBKDF2-HMAC-SHA-256("password", "salt", 1 iteration, 32 bytes).
    const sel = '73616c74';
    const attendu = '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b';
    expect(await deriverHashSecret('password', sel, 1)).toBe(attendu);
    expect(await deriverHashSecret('password', sel, 1, undefined)).toBe(attendu);
    expect(await deriverHashSecret('123456', '00112233445566778899aabbccddeeff', undefined, undefined)).toBe(
      'b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec',
    );
    await expect(deriverHashSecret('1', 'abc', 1, undefined)).rejects.toThrow('Sel hexadécimal invalide');
  });

  it('draws random hex of the asked length', () => {
    expect(hexAleatoire()).toMatch(/^[0-9a-f]{32}$/);
    expect(hexAleatoire(4)).toMatch(/^[0-9a-f]{8}$/);
    expect(hexAleatoire()).not.toBe(hexAleatoire());
  });
});
