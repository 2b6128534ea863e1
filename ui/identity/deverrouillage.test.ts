import { describe, expect, it } from 'vitest';
import type { Compte } from '../domain/compte';
import { deverrouiller, identifiantInitial } from './deverrouillage';
import { filtrerPin, statutPin } from './pin';
import { deriverHashSecret } from './secrets';

const deriver = (pin: string, sel: string) => deriverHashSecret(pin, sel, 1);

async function compte(
  id: string,
  identifiant: string,
  pin: string,
  actif = true,
  role = 'operateur',
): Promise<Compte> {
  const sel = '0f'.repeat(16);
  return {
    id,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: identifiant,
    role,
    sel_hex: sel,
    pin_hash_hex: await deriver(pin, sel),
    actif,
    cree_le: '2026-01-01T00:00:00.000Z',
  };
}

describe('unlock', async () => {
  const comptes = [
    await compte('a', 'Patron', '111111', true, 'proprietaire'),
    await compte('b', 'mireille', '222222', false),
  ];

  it('accepts the identifiant whatever its case and surrounding spaces', async () => {
    const r = await deverrouiller(comptes, '  PATRON ', '111111', deriver);
    expect(r).toEqual({ ok: true, compte: comptes[0] });
  });

  it.each([
    ['  ', '111111', 'Sélectionnez ou saisissez votre identifiant.', false],
    ['patron', '11111', 'Saisissez votre code PIN personnel à 6 chiffres.', false],
    ['inconnu', '111111', 'Identifiant introuvable sur cet appareil.', false],
    ['mireille', '222222', 'Ce compte a été révoqué par le Propriétaire.', false],
    ['patron', '999999', 'Code PIN incorrect. Veuillez réessayer.', true],
  ])('refuses %j / %j in order of the checks', async (nom, pin, message, viderPin) => {
    expect(await deverrouiller(comptes, nom, pin, deriver)).toEqual({ ok: false, message, viderPin });
  });

  it('prefills the account field with the first active account, else the first account', () => {
    expect(identifiantInitial([comptes[1], comptes[0]])).toBe('Patron');
    expect(identifiantInitial([comptes[1]])).toBe('mireille');
    expect(identifiantInitial([])).toBe('');
  });
});

describe('PIN typing', () => {
  it.each([
    ['12a3b4', '1234'],
    ['1234567890', '123456'],
    [' 9 8 ', '98'],
    ['abc', ''],
  ])('%j keeps %j', (saisie, attendu) => expect(filtrerPin(saisie)).toBe(attendu));

  it.each([
    ['', false, 'Saisissez vos 6 chiffres'],
    ['123', false, '3 / 6 chiffres saisis'],
    ['123456', false, 'PIN complet — prêt à déverrouiller'],
    ['123456', true, 'Vérification sécurisée…'],
  ])('status for %j (verifying %s)', (pin, verif, texte) => expect(statutPin(pin, verif)).toBe(texte));
});
