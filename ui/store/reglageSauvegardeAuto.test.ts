import { describe, expect, it } from 'vitest';
import { lireFichierSauvegarde, SauvegardeIllisible } from './chiffrement';
import { texteSauvegardeAuto, MESSAGE_SAUVEGARDE_AUTO_INACTIVE } from './fichierSauvegardeAuto';
import { nouvelleBase } from './outils-test';
import { enregistrerEnregistrement } from './records';
import {
  activerSauvegardeAuto,
  cleSauvegardeAuto,
  desactiverSauvegardeAuto,
  lireReglageSauvegardeAuto,
} from './reglageSauvegardeAuto';
import { restaurerContenu } from './restauration';
import { META_SAUVEGARDE_AUTO } from './schema';

const PHRASE = 'Manioc et café 2026 !';
/** Few iterations keep the tests fast; the file carries them, so the restore uses the same. */
const ITERATIONS = 1000;

/** Every text and byte run of a stored value, to search for the passphrase in any form. */
function tousLesTextes(v: unknown): string[] {
  if (typeof v === 'string') return [v];
  if (v instanceof Uint8Array) return [new TextDecoder().decode(v), Array.from(v).join(',')];
  if (v && typeof v === 'object') return Object.values(v).flatMap(tousLesTextes);
  return [];
}

describe('automatic backup key', () => {
  it('keeps the salt and the key, never the passphrase, and its files restore with the passphrase', async () => {
    const db = nouvelleBase();
    await enregistrerEnregistrement(db, 'interventions_it', { id: 'i1', nom_client: 'Ngoma 😀' }, 'awa');
    const forme = await activerSauvegardeAuto(PHRASE, '/media/cle', db, ITERATIONS);
    expect(await lireReglageSauvegardeAuto(db)).toMatchObject({
      actif: true,
      dossier: '/media/cle',
      formeCle: forme,
    });

    const stocke = (await db.meta.get(META_SAUVEGARDE_AUTO))?.valeur;
    const textes = tousLesTextes(stocke);
    const octetsPhrase = Array.from(new TextEncoder().encode(PHRASE)).join(',');
    expect(textes.some((t) => t.includes(PHRASE) || t.includes(octetsPhrase))).toBe(false);

    const texte = await texteSauvegardeAuto(db);
    const enveloppe = JSON.parse(texte) as Record<string, unknown>;
    expect(enveloppe).toMatchObject({ version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256' });
    expect(enveloppe.iterations).toBe(ITERATIONS);
    // Each file its own IV, the same kept salt.
    const autre = JSON.parse(await texteSauvegardeAuto(db)) as Record<string, unknown>;
    expect(autre.sel).toEqual(enveloppe.sel);
    expect(autre.iv).not.toEqual(enveloppe.iv);

    // The ordinary restore, in a fresh store, with the passphrase alone.
    const neuve = nouvelleBase();
    const r = await restaurerContenu(neuve, await lireFichierSauvegarde(texte, PHRASE), 'awa');
    expect(r.lignesRestaurees).toBe(1);
    expect((await neuve.table('interventions_it').get('i1'))?.nom_client).toBe('Ngoma 😀');
    await expect(lireFichierSauvegarde(texte, 'Manioc et café 2025 !')).rejects.toBeInstanceOf(
      SauvegardeIllisible,
    );
  });

  it('uses 600000 iterations by default, as a file written by hand does', async () => {
    const db = nouvelleBase();
    await activerSauvegardeAuto(PHRASE, '', db);
    expect((await cleSauvegardeAuto(db))?.iterations).toBe(600000);
    expect((JSON.parse(await texteSauvegardeAuto(db)) as { iterations: number }).iterations).toBe(600000);
  });

  it('refuses a short passphrase, and forgets the key when switched off', async () => {
    const db = nouvelleBase();
    await expect(activerSauvegardeAuto('court', '', db, ITERATIONS)).rejects.toThrow('au moins 6 caractères');
    expect((await lireReglageSauvegardeAuto(db)).actif).toBe(false);

    await activerSauvegardeAuto(PHRASE, 'D:\\Sauvegardes', db, ITERATIONS);
    await desactiverSauvegardeAuto(db);
    expect(await lireReglageSauvegardeAuto(db)).toEqual({ actif: false, dossier: 'D:\\Sauvegardes' });
    expect(await cleSauvegardeAuto(db)).toBeUndefined();
    await expect(texteSauvegardeAuto(db)).rejects.toThrow(MESSAGE_SAUVEGARDE_AUTO_INACTIVE);
  });
});
