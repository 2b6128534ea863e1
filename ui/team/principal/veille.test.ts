import { describe, expect, it, vi } from 'vitest';
import { veillerNouveautes, type PontVeille } from './veille';

/** A host whose count of news the test raises; each wait ends when it differs from `vu`. */
function hote() {
  let compte = 7;
  const attentes: Array<{ vu: number; fin: () => void }> = [];
  const pont: PontVeille = {
    attendre: (vu) =>
      new Promise((ok) => {
        const fin = () => ok(JSON.stringify({ nouveautes: compte }));
        if (vu !== compte) fin();
        else attentes.push({ vu, fin });
      }),
  };
  return {
    pont,
    nouvelle() {
      compte += 1;
      for (const a of attentes.splice(0)) a.fin();
    },
    /** A wait that runs out with nothing new. */
    expirer() {
      for (const a of attentes.splice(0)) a.fin();
    },
    get enAttente() {
      return attentes.length;
    },
  };
}

describe('watching the team server for news', () => {
  it('asks for one cycle per news, none for the first count or an empty wait, and stops', async () => {
    const h = hote();
    const demander = vi.fn(async () => {});
    const arreter = veillerNouveautes(h.pont, demander);
    await vi.waitFor(() => expect(h.enAttente).toBe(1));
    expect(demander).not.toHaveBeenCalled();
    h.nouvelle();
    await vi.waitFor(() => expect(demander).toHaveBeenCalledTimes(1));
    h.expirer();
    await vi.waitFor(() => expect(h.enAttente).toBe(1));
    expect(demander).toHaveBeenCalledTimes(1);
    h.nouvelle();
    await vi.waitFor(() => expect(demander).toHaveBeenCalledTimes(2));
    await vi.waitFor(() => expect(h.enAttente).toBe(1));
    arreter();
    h.nouvelle();
    await new Promise((ok) => setTimeout(ok, 20));
    expect(demander).toHaveBeenCalledTimes(2);
    expect(h.enAttente).toBe(0);
  });

  it('misses no news that lands while a cycle runs', async () => {
    const h = hote();
    let finCycle = () => {};
    const demander = vi.fn(() => new Promise<void>((ok) => (finCycle = ok)));
    veillerNouveautes(h.pont, demander);
    await vi.waitFor(() => expect(h.enAttente).toBe(1));
    h.nouvelle();
    await vi.waitFor(() => expect(demander).toHaveBeenCalledTimes(1));
    // News while the cycle runs: the next wait sees a count it has not seen and ends at once.
    h.nouvelle();
    finCycle();
    await vi.waitFor(() => expect(demander).toHaveBeenCalledTimes(2));
  });

  it('ends quietly when the host cannot wait', async () => {
    const demander = vi.fn(async () => {});
    const attendre = vi.fn(async () => {
      throw new Error('Commande inconnue');
    });
    veillerNouveautes({ attendre }, demander);
    await new Promise((ok) => setTimeout(ok, 20));
    expect(attendre).toHaveBeenCalledTimes(1);
    expect(demander).not.toHaveBeenCalled();
  });
});
