// A Code 128 encoder for the numbers and codes the workshop prints on labels: code set B for any
// printable ASCII character, code set C (two digits per symbol) wherever that makes the symbol
// shorter, the modulo-103 check symbol and the stop pattern. The result is the run of bar and
// space widths in modules, which a document draws as rectangles at whatever module size suits
// its printer.

/** Bar and space widths of each symbol value 0–105, bar first; each adds up to 11 modules. */
const MOTIFS: readonly string[] = [
  '212222', '222122', '222221', '121223', '121322', '131222', '122213', '122312', '132212', '221213',
  '221312', '231212', '112232', '122132', '122231', '113222', '123122', '123221', '223211', '221132',
  '221231', '213212', '223112', '312131', '311222', '321122', '321221', '312212', '322112', '322211',
  '212123', '212321', '232121', '111323', '131123', '131321', '112313', '132113', '132311', '211313',
  '231113', '231311', '112133', '112331', '132131', '113123', '113321', '133121', '313121', '211331',
  '231131', '213113', '213311', '213131', '311123', '311321', '331121', '312113', '312311', '332111',
  '314111', '221411', '431111', '111224', '111422', '121124', '121421', '141122', '141221', '112214',
  '112412', '122114', '122411', '142112', '142211', '241211', '221114', '413111', '241112', '134111',
  '111242', '121142', '121241', '114212', '124112', '124211', '411212', '421112', '421211', '212141',
  '214121', '412121', '111143', '111341', '131141', '114113', '114311', '411113', '411311', '113141',
  '114131', '311141', '411131', '211412', '211214', '211232',
]; // prettier-ignore

/** The stop pattern: 7 elements, 13 modules, ending on a bar. */
const MOTIF_STOP = '2331112';

const DEBUT_B = 104;
const DEBUT_C = 105;
const VERS_B = 100;
const VERS_C = 99;

/** Light modules a reader needs on each side of the symbol. */
export const ZONE_CALME_128 = 10;

export type SymboleCode128 =
  | {
      readonly ok: true;
      /** Symbol values from the start code to the check symbol (the stop is not a value). */
      readonly valeurs: readonly number[];
      /** Widths in modules, bar first, alternating bar and space, stop included. */
      readonly largeurs: readonly number[];
      /** Total width in modules, without the quiet zones. */
      readonly modules: number;
    }
  | { readonly ok: false; readonly message: string };

type Jeu = 'B' | 'C';

const imprimable = (c: number) => c >= 32 && c <= 126;
const chiffre = (c: number) => c >= 48 && c <= 57;

/**
 * The cheapest choice of code sets, worked backwards: for each position and set, the fewest
 * symbols that encode the rest of the text. A switch costs one symbol; set C takes two digits.
 */
function planifier(codes: readonly number[]): { debut: Jeu; suivant: (i: number, jeu: Jeu) => Jeu } {
  const n = codes.length;
  const INFINI = Number.MAX_SAFE_INTEGER;
  const coutB = new Array<number>(n + 1).fill(0);
  const coutC = new Array<number>(n + 1).fill(0);
  const resteB = (i: number) => (i === n ? 0 : imprimable(codes[i]) ? 1 + coutB[i + 1] : INFINI);
  const resteC = (i: number) =>
    i === n ? 0 : i + 1 < n && chiffre(codes[i]) && chiffre(codes[i + 1]) ? 1 + coutC[i + 2] : INFINI;
  for (let i = n - 1; i >= 0; i -= 1) {
    coutB[i] = Math.min(resteB(i), 1 + resteC(i));
    coutC[i] = Math.min(resteC(i), 1 + resteB(i));
  }
  return {
    // On a tie set B: it needs no switch whatever follows.
    debut: resteC(0) < resteB(0) ? 'C' : 'B',
    // Stay in the current set unless the other one is strictly shorter from here.
    suivant: (i, jeu) =>
      jeu === 'B' ? (1 + resteC(i) < resteB(i) ? 'C' : 'B') : 1 + resteB(i) < resteC(i) ? 'B' : 'C',
  };
}

/** The symbol values of the text, start code first, check symbol not yet added. */
function valeursDonnees(codes: readonly number[]): number[] {
  const plan = planifier(codes);
  let jeu = plan.debut;
  const valeurs = [jeu === 'B' ? DEBUT_B : DEBUT_C];
  let i = 0;
  while (i < codes.length) {
    const voulu = plan.suivant(i, jeu);
    if (voulu !== jeu) {
      valeurs.push(voulu === 'B' ? VERS_B : VERS_C);
      jeu = voulu;
    }
    if (jeu === 'C') {
      valeurs.push((codes[i] - 48) * 10 + (codes[i + 1] - 48));
      i += 2;
    } else {
      valeurs.push(codes[i] - 32);
      i += 1;
    }
  }
  return valeurs;
}

/** The check symbol: start value plus each value times its position, modulo 103. */
export function sommeControle128(valeurs: readonly number[]): number {
  return valeurs.reduce((somme, v, i) => somme + v * Math.max(i, 1), 0) % 103;
}

/** Encodes a text of printable ASCII characters (space to tilde) as a Code 128 symbol. */
export function encoderCode128(texte: string): SymboleCode128 {
  if (texte === '') return { ok: false, message: 'Aucun code à représenter en code-barres.' };
  const codes = [...texte].map((c) => c.codePointAt(0) ?? 0);
  const interdit = [...texte].find((_, i) => !imprimable(codes[i]));
  if (interdit !== undefined)
    return {
      ok: false,
      message: `Code-barres impossible : le caractère « ${interdit} » n'existe pas en Code 128 (lettres sans accent, chiffres et ponctuation simple seulement).`,
    };
  const valeurs = valeursDonnees(codes);
  valeurs.push(sommeControle128(valeurs));
  const largeurs = [...valeurs.map((v) => MOTIFS[v]), MOTIF_STOP].flatMap((m) => [...m].map(Number));
  return { ok: true, valeurs, largeurs, modules: largeurs.reduce((a, b) => a + b, 0) };
}

/** Widths of every symbol value's pattern (for checks of the table itself). */
export const motifsCode128 = (): readonly string[] => [...MOTIFS, MOTIF_STOP];
