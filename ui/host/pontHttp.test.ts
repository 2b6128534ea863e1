import { describe, expect, it, vi } from 'vitest';

import { CHEMIN_COMMANDE, creerPontHttp, lireCleLancement } from './pontHttp';

const CLE = 'ab'.repeat(32);

function environnement(hash: string, stocke?: string) {
  const stockage = new Map<string, string>(stocke ? [['tekvor.cle-lancement', stocke]] : []);
  const remplacements: string[] = [];
  return {
    stockage,
    remplacements,
    env: {
      location: { hash, pathname: '/', search: '?x=1' },
      history: {
        replaceState: (_d: unknown, _t: string, url?: string | URL | null) => remplacements.push(String(url)),
      },
      sessionStorage: {
        getItem: (k: string) => stockage.get(k) ?? null,
        setItem: (k: string, v: string) => void stockage.set(k, v),
      },
    },
  };
}

describe('lireCleLancement', () => {
  it('takes the secret out of the address and keeps it for a reload of the tab', () => {
    const e = environnement(`#cle=${CLE}`);
    expect(lireCleLancement(e.env)).toBe(CLE);
    expect(e.remplacements).toEqual(['/?x=1']);
    expect(e.stockage.get('tekvor.cle-lancement')).toBe(CLE);
    // The reloaded page has no fragment any more: the tab's storage answers.
    expect(lireCleLancement(environnement('', CLE).env)).toBe(CLE);
  });

  it.each([
    ['no fragment, nothing stored', ''],
    ['a fragment of another kind', '#section'],
    ['a secret that is not 64 hexadecimal digits', '#cle=zz'],
    ['a secret in capitals', `#cle=${CLE.toUpperCase()}`],
  ])('finds nothing with %s (a plain browser)', (_cas, hash) => {
    const e = environnement(hash);
    expect(lireCleLancement(e.env)).toBeUndefined();
    expect(e.stockage.size).toBe(0);
  });
});

describe('creerPontHttp', () => {
  function reponse(corps: unknown) {
    return Promise.resolve(new Response(JSON.stringify(corps), { status: 200 }));
  }

  it('posts the command with the secret and parses the result as the other window does', async () => {
    const envoyer = vi.fn(() =>
      reponse({ ok: true, resultat: '"C:\\\\Users\\\\Aïcha\\\\Documents\\\\f.pdf"' }),
    );
    const pont = creerPontHttp(CLE, envoyer as unknown as typeof fetch);
    await expect(pont.invoke('enregistrer_fichier_local', { nomFichier: 'f.pdf' })).resolves.toBe(
      'C:\\Users\\Aïcha\\Documents\\f.pdf',
    );
    const [chemin, init] = envoyer.mock.calls[0] as unknown as [string, RequestInit];
    expect(chemin).toBe(CHEMIN_COMMANDE);
    expect(init.method).toBe('POST');
    expect((init.headers as Record<string, string>)['X-Tekvor-Cle']).toBe(CLE);
    expect(JSON.parse(init.body as string)).toEqual({
      name: 'enregistrer_fichier_local',
      args: { nomFichier: 'f.pdf' },
    });
  });

  it.each([
    [
      'the host refuses',
      () => reponse({ ok: false, erreur: 'Caractère base64 invalide' }),
      'Caractère base64 invalide',
    ],
    ['the host is gone', () => Promise.reject(new TypeError('Failed to fetch')), 'Hôte indisponible'],
    [
      'the answer is not JSON',
      () => Promise.resolve(new Response('<html>', { status: 403 })),
      'Hôte indisponible',
    ],
  ])('rejects with the French text when %s', async (_cas, envoyer, texte) => {
    const pont = creerPontHttp(CLE, envoyer as unknown as typeof fetch);
    await expect(pont.invoke('ouvrir_url_externe', { url: 'https://exemple' })).rejects.toBe(texte);
  });
});
