// Short labels for forms and the record view: the full labels of the definitions are long and
// descriptive, so they are shortened by a fixed list of French rewrites, and their width is
// estimated to decide whether a field can share a row on a phone.

// ---------------------------------------------------------------------------------------------
// Label width

// Widths in hundredths of an em, so the sum stays exact.
const CLASSES_LARGEUR: readonly (readonly [RegExp, number])[] = [
  [/^[MW@#%]$/, 92],
  [/^[A-ZÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ]$/, 68],
  [/^[mw]$/, 78],
  [/^[il1!.,;:'’|()[\] ]$/, 32],
  [/^[frtj\-/]$/, 42],
];
const LARGEUR_AUTRE = 56;

/** Returns the estimated width of a label in em, rounded to two decimals. */
export function estimerLargeurLibelle(texte: string): number {
  let centiemes = 0;
  for (const caractere of texte) {
    const classe = CLASSES_LARGEUR.find(([motif]) => motif.test(caractere));
    centiemes += classe ? classe[1] : LARGEUR_AUTRE;
  }
  return centiemes / 100;
}

// ---------------------------------------------------------------------------------------------
// Shortening rules

// Written without the `u` flag on purpose: \b is then a boundary between an ASCII letter, digit
// or underscore and anything else, so a word ending in "é" has no boundary after it.
// In the phrases, [ée] lets an unaccented "e" match too and ['’] takes both apostrophes.
const DEVISES_GROUPE = 'FCFA|XAF|XOF|CDF|USD|EUR|F CFA';

const REGLES: readonly (readonly [RegExp, string])[] = [
  [new RegExp(`\\s*\\([^()]*(?:${DEVISES_GROUPE})[^()]*\\)`, 'gi'), ''],
  [/\s*\([^()]*\)/g, ''],
  [/\bNum[ée]ro\s+d['’]/gi, 'N° '],
  [/\bNum[ée]ro\s+de\s+la\s+/gi, 'N° '],
  [/\bNum[ée]ro\s+du\s+/gi, 'N° '],
  [/\bNum[ée]ro\s+de\s+/gi, 'N° '],
  [/\bNum[ée]ro\s+/gi, 'N° '],
  [/\bDate\s+d['’]expiration\s+(?:de\s+l['’]|de\s+la\s+|du\s+)?/gi, 'Fin '],
  [/\bDate\s+de\s+mise\s+en\s+/gi, 'Date '],
  [/\bDate\s+pr[ée]vue\s+de\s+/gi, 'Date '],
  [/\bMontant\s+total\s+/gi, 'Total '],
  [/\bMontant\s+restant\s+[àa]\s+/gi, 'Reste à '],
  [/\bMontant\s+du\s+/gi, ''],
  [/\bMontant\s+de\s+la\s+/gi, ''],
  [/\bMontant\s+des\s+/gi, ''],
  [/\bQuantit[ée]\s+totale\s+/gi, 'Qté '],
  [/\bNombre\s+total\s+de\s+/gi, 'Nb '],
  [/\bNombre\s+de\s+/gi, 'Nb '],
  [/\bR[ée]f[ée]rence\s+(?:du\s+|de\s+la\s+|d['’])?/gi, 'Réf. '],
  [/\br[ée]capitulative\s+/gi, ''],
  [/\bd[ée]ductibles\s+admises\b/gi, 'déductibles'],
  [/\br[ée]elle\s+du\s+/gi, ''],
  [/\bcalcul[ée]e?\b/gi, ''],
  [/\bactuellement\s+/gi, ''],
  [/\bconcern[ée](?:es|e|s)?\b/gi, ''],
  [/\bofficiel(?:le)?\b/gi, ''],
  [/\bconstat[ée](?:es|e|s)?\b/gi, ''],
  [/\benregistr[ée](?:es|e|s)?\b/gi, ''],
  [/\s{2,}/g, ' '],
];

/** Longest label kept whole; beyond it the label is cut at its first ",", ";" or ":". */
const LONGUEUR_AVANT_COUPE = 24;
/** Longest short label rebuilt word by word. */
const LONGUEUR_MAX_COURT = 22;
/** A rebuilt label always takes words until it has this many characters. */
const LONGUEUR_MIN_RECONSTRUITE = 6;
/** Words that may not end a shortened label. */
const MOTS_DE_LIAISON = new Set([
  'de',
  'du',
  'des',
  'la',
  'le',
  'les',
  "d'",
  'd’',
  "l'",
  'l’',
  'et',
  'ou',
  'en',
  'à',
  'pour',
]);

/** Rebuilds a long label word by word within the short length; null when too little is left. */
function reconstruireCourt(texte: string): string | null {
  let resultat = '';
  for (const mot of texte.split(' ')) {
    const candidat = resultat === '' ? mot : `${resultat} ${mot}`;
    if (candidat.length > LONGUEUR_MAX_COURT && resultat.length >= LONGUEUR_MIN_RECONSTRUITE) break;
    resultat = candidat;
  }
  if (resultat.length < 5) return null;
  const dernierEspace = resultat.lastIndexOf(' ');
  const dernierMot = resultat.slice(dernierEspace + 1);
  return dernierEspace >= 0 && MOTS_DE_LIAISON.has(dernierMot.toLowerCase())
    ? resultat.slice(0, dernierEspace)
    : resultat;
}

/** Returns the short label of a base text (currency groups and wordy phrases dropped, cut to about 22 characters). */
export function raccourcirLibelle(base: string): string {
  let texte = base;
  for (const [motif, remplacement] of REGLES) texte = texte.replace(motif, remplacement);

  const coupe = texte.search(/[,;:]/);
  if (texte.length > LONGUEUR_AVANT_COUPE && coupe >= 0) texte = texte.slice(0, coupe).trim();

  texte = texte.charAt(0).toUpperCase() + texte.slice(1);

  if (texte.length > LONGUEUR_MAX_COURT) texte = reconstruireCourt(texte) ?? texte;

  return texte === '' ? base : texte;
}
