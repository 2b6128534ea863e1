// The clients a ticket's "Client / TPE" input proposes as the user types: by name (accents and case
// ignored), by phone digits or by client code. The client list is prepared once; each keystroke
// then only scans prepared texts.
import type { Enregistrement } from '../definition';
import { chiffres, normaliserNom } from './texteClient';

/** How many suggestions the list under the input shows at most. */
export const MAX_SUGGESTIONS_CLIENTS = 8;
/** A phone search needs at least this many digits, so that "2" does not match every number. */
const CHIFFRES_TELEPHONE_MIN = 3;

export interface ClientIndexe {
  readonly client: Enregistrement;
  readonly nom: string;
  readonly telephone: string;
  readonly code: string;
}

export function indexerClients(clients: readonly Enregistrement[]): ClientIndexe[] {
  return clients.map((client) => ({
    client,
    nom: normaliserNom(client.nom_complet),
    telephone: chiffres(client.telephone),
    code: normaliserNom(client.code_client),
  }));
}

/** 0: the name starts with the text, 1: a word of the name does, 2: found elsewhere. */
function rang(c: ClientIndexe, texte: string, numero: string): number {
  if (c.nom.startsWith(texte)) return 0;
  if (c.nom.includes(` ${texte}`)) return 1;
  if (c.nom.includes(texte) || c.code.includes(texte)) return 2;
  if (numero.length >= CHIFFRES_TELEPHONE_MIN && c.telephone.includes(numero)) return 2;
  return -1;
}

/** The clients matching what was typed, best first (then by name); none for an empty input. */
export function suggererClients(
  index: readonly ClientIndexe[],
  saisie: string,
  max: number = MAX_SUGGESTIONS_CLIENTS,
): Enregistrement[] {
  const texte = normaliserNom(saisie);
  if (texte === '') return [];
  // Only a text made of digits and phone signs is read as a phone number.
  const numero = /^[\d\s+().-]+$/.test(texte) ? chiffres(texte) : '';
  // Only the best `max` are kept as the scan goes: a single letter matches thousands of clients,
  // and sorting them all at every keystroke would cost more than the scan itself.
  const meilleurs: Array<{ c: ClientIndexe; r: number }> = [];
  const avant = (a: { c: ClientIndexe; r: number }, b: { c: ClientIndexe; r: number }) =>
    a.r < b.r || (a.r === b.r && a.c.nom < b.c.nom);
  for (const c of index) {
    const r = rang(c, texte, numero);
    if (r < 0) continue;
    const t = { c, r };
    if (meilleurs.length === max && !avant(t, meilleurs[max - 1])) continue;
    let i = meilleurs.length;
    while (i > 0 && avant(t, meilleurs[i - 1])) i--;
    meilleurs.splice(i, 0, t);
    if (meilleurs.length > max) meilleurs.pop();
  }
  return meilleurs.map((t) => t.c.client);
}
