// How a client's name and phone number are compared: a name without accents, case or extra
// spaces; a phone number as its digits, the country's dialling code left out.

/** A name for comparison: accents removed, lower case, spaces collapsed to one. */
export function normaliserNom(texte: unknown): string {
  return String(texte ?? '')
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/\s+/g, ' ')
    .trim();
}

/** A name with no space at all: "Awa  Diallo" and "awadiallo" are the same person. */
export function nomCompact(texte: unknown): string {
  return normaliserNom(texte).replace(/ /g, '');
}

/** The digits of a text, in order. */
export function chiffres(texte: unknown): string {
  return String(texte ?? '').replace(/\D/g, '');
}

/** Digits that remain of a number once the international prefix is gone: never fewer than this. */
const CHIFFRES_NATIONAUX_MIN = 6;

/**
 * A phone number as its national digits: "+242 06 612 34 56", "00242066123456" and "06 612 34 56"
 * give the same text. `indicatif` is the country's dialling code ("+242").
 */
export function telephoneNational(telephone: unknown, indicatif: string): string {
  let n = chiffres(telephone);
  if (n.startsWith('00')) n = n.slice(2);
  const code = chiffres(indicatif);
  if (code !== '' && n.startsWith(code) && n.length - code.length >= CHIFFRES_NATIONAUX_MIN)
    n = n.slice(code.length);
  return n;
}
