import { describe, expect, it } from 'vitest';
import {
  chiffrerSauvegarde,
  dechiffrerSauvegarde,
  ITERATIONS_PBKDF2,
  lireFichierSauvegarde,
  nomFichierSauvegarde,
  SauvegardeIllisible,
  texteEnveloppe,
} from './chiffrement';

// Few iterations where the count is not what is tested: the full 600000 costs a noticeable
// fraction of a second per derivation.
const RAPIDE = 1000;
const contenu = {
  application: 'com.tekvor.atelix',
  interventions_it: [{ id: 'a', nom_client: 'Élodie « Ngoma »' }],
};

describe('backup encryption', () => {
  it('round-trips the contents with the default 600000 iterations and writes the envelope as specified', async () => {
    const env = await chiffrerSauvegarde(contenu, 'phrase secrète');
    expect(env).toMatchObject({
      version: 1,
      algorithme: 'AES-256-GCM',
      kdf: 'PBKDF2-SHA-256',
      iterations: 600000,
    });
    expect(env.sel).toHaveLength(16);
    expect(env.iv).toHaveLength(12);
    // compact JSON plaintext + 16-byte tag
    expect(env.donnees).toHaveLength(new TextEncoder().encode(JSON.stringify(contenu)).length + 16);
    const texte = texteEnveloppe(env);
    const commeJson = {
      ...env,
      sel: Array.from(env.sel),
      iv: Array.from(env.iv),
      donnees: Array.from(env.donnees),
    };
    expect(texte).toBe(JSON.stringify(commeJson, null, 2));
    expect(texteEnveloppe({ ...commeJson, donnees: [] })).toBe(
      JSON.stringify({ ...commeJson, donnees: [] }, null, 2),
    );
    expect(texte.split('\n')[1]).toBe('  "version": 1,');
    expect(texte).toContain(`"sel": [\n    ${env.sel[0]},\n    ${env.sel[1]},`);
    expect(await lireFichierSauvegarde(texte, 'phrase secrète')).toEqual(contenu);
  });

  it.each([
    ['exactly six characters', 'abcdef', true],
    ['five characters', 'abcde', false],
    ['spaces count as characters', 'ab   ', false],
    ['six with spaces', '  ab  ', true],
  ])('passphrase: %s', async (_cas, phrase, accepte) => {
    const essai = chiffrerSauvegarde(contenu, phrase, RAPIDE);
    if (accepte) expect(await dechiffrerSauvegarde(await essai, phrase)).toEqual(contenu);
    else await expect(essai).rejects.toThrow('La phrase de sauvegarde doit contenir au moins 6 caractères.');
  });

  it('takes the passphrase as typed: a trimmed passphrase does not open the file', async () => {
    const env = await chiffrerSauvegarde(contenu, '  abcdef ', RAPIDE);
    await expect(dechiffrerSauvegarde(env, 'abcdef')).rejects.toBeInstanceOf(SauvegardeIllisible);
  });

  it('decrypts with 600000 iterations when the file lacks the count or gives 0', async () => {
    const env = await chiffrerSauvegarde(contenu, 'abcdefgh', ITERATIONS_PBKDF2);
    const sans: Partial<typeof env> = { ...env };
    delete sans.iterations;
    expect(await dechiffrerSauvegarde(sans, 'abcdefgh')).toEqual(contenu);
    expect(await dechiffrerSauvegarde({ ...env, iterations: 0 }, 'abcdefgh')).toEqual(contenu);
  });

  it('reads a file from another installation: version, algorithm names and application are not examined', async () => {
    const env = await chiffrerSauvegarde({ ...contenu, application: 'autre' }, 'abcdefgh', RAPIDE);
    const autre = { ...env, version: 7, algorithme: 'x', kdf: 'y' };
    expect(await dechiffrerSauvegarde(autre, 'abcdefgh')).toMatchObject({ application: 'autre' });
  });

  it.each([
    ['a wrong passphrase', (t: string) => t, 'mauvaise'],
    ['one changed byte of donnees', (t: string) => changerOctet(t, 'donnees'), 'abcdefgh'],
    ['one changed byte of the iv', (t: string) => changerOctet(t, 'iv'), 'abcdefgh'],
    ['a text that is not JSON', () => 'ceci n’est pas du JSON', 'abcdefgh'],
    ['an empty file', () => '', 'abcdefgh'],
    ['JSON without the envelope fields', () => '{"version":1}', 'abcdefgh'],
    [
      'a byte list holding a value above 255',
      (t: string) => t.replace('"sel": [\n    ', '"sel": [\n    300, '),
      'abcdefgh',
    ],
    ['a JSON list', () => '[1,2,3]', 'abcdefgh'],
  ])('refuses %s', async (_cas, alterer, phrase) => {
    const texte = texteEnveloppe(await chiffrerSauvegarde(contenu, 'abcdefgh', RAPIDE));
    await expect(lireFichierSauvegarde(alterer(texte), phrase)).rejects.toBeInstanceOf(SauvegardeIllisible);
  });

  it('names the file after the export time', () => {
    expect(nomFichierSauvegarde(1796102742200)).toBe('atlx-sauvegarde-1796102742200.tekvor.json');
  });
});

/** Adds 1 (mod 256) to the first byte of a byte list of the file text. */
function changerOctet(texte: string, champ: string): string {
  const e = JSON.parse(texte) as Record<string, number[]>;
  e[champ][0] = (e[champ][0] + 1) % 256;
  return JSON.stringify(e, null, 2);
}
