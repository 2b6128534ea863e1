import { webcrypto } from 'node:crypto';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { uuidAleatoire } from './horloge';

describe('random identifiers', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('are version-4 UUIDs even where only random bytes exist (plain http)', () => {
    vi.stubGlobal('crypto', {
      getRandomValues: <T extends ArrayBufferView>(a: T) => webcrypto.getRandomValues(a as never) as T,
    });
    const ids = Array.from({ length: 200 }, uuidAleatoire);
    for (const id of ids)
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(new Set(ids).size).toBe(200);
  });
});
