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

  it('draws random hex of the asked length', () => {
    expect(hexAleatoire()).toMatch(/^[0-9a-f]{32}$/);
    expect(hexAleatoire(4)).toMatch(/^[0-9a-f]{8}$/);
    expect(hexAleatoire()).not.toBe(hexAleatoire());
  });
});
