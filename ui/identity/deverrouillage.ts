// Unlocking with an account name and a PIN. Names are compared without regard to case; the
// number of attempts is deliberately unbounded (a local device, no remote guessing).
import type { Compte } from '../domain/compte';
import { pinComplet } from './pin';
import type { DeriverHash } from './secrets';

export type ResultatDeverrouillage =
  { ok: true; compte: Compte } | { ok: false; message: string; viderPin: boolean };

function refus(message: string, viderPin = false): ResultatDeverrouillage {
  return { ok: false, message, viderPin };
}

export async function deverrouiller(
  comptes: readonly Compte[],
  saisieCompte: string,
  pin: string,
  deriver: DeriverHash,
): Promise<ResultatDeverrouillage> {
  const nom = saisieCompte.trim().toLowerCase();
  if (nom === '') return refus('Sélectionnez ou saisissez votre identifiant.');
  if (!pinComplet(pin)) return refus('Saisissez votre code PIN personnel à 6 chiffres.');
  const compte = comptes.find((c) => c.identifiant.toLowerCase() === nom);
  if (!compte) return refus('Identifiant introuvable sur cet appareil.');
  if (!compte.actif) return refus('Ce compte a été révoqué par le Propriétaire.');
  const hash = await deriver(pin, compte.sel_hex);
  if (hash !== compte.pin_hash_hex) return refus('Code PIN incorrect. Veuillez réessayer.', true);
  return { ok: true, compte };
}

export function comptesActifs(comptes: readonly Compte[]): Compte[] {
  return comptes.filter((c) => c.actif);
}

/** The account field's first value: the first active account, else the first account. */
export function identifiantInitial(comptes: readonly Compte[]): string {
  return (comptesActifs(comptes)[0] ?? comptes[0])?.identifiant ?? '';
}
