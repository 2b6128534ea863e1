// A small QR Code encoder, enough for an invitation link or a record number: byte mode,
// error-correction level L, versions 1 to 8, mask pattern 0 always. It gives the symbol's modules
// (documents draw them as vector squares) or an SVG data URI that an <img> can show, so neither
// the team screen nor a receipt needs a network or a library to draw the code a phone scans.

// ---------------------------------------------------------------------------------------------
// GF(256) with the primitive polynomial x^8 + x^4 + x^3 + x^2 + 1 and generator 2

const POLYNOME_PRIMITIF = 0x11d;

/** Powers of 2, twice over, so that a sum of two logarithms indexes it without reduction. */
const EXPOSANTS = new Uint8Array(512);
/** Logarithm of each non-zero element (entry 0 unused). */
const LOGARITHMES = new Uint8Array(256);

{
  let x = 1;
  for (let i = 0; i < 255; i += 1) {
    EXPOSANTS[i] = x;
    LOGARITHMES[x] = i;
    x <<= 1;
    if (x & 0x100) x ^= POLYNOME_PRIMITIF;
  }
  for (let i = 255; i < 512; i += 1) EXPOSANTS[i] = EXPOSANTS[i - 255];
}

function multiplier(a: number, b: number): number {
  if (a === 0 || b === 0) return 0;
  return EXPOSANTS[LOGARITHMES[a] + LOGARITHMES[b]];
}

// ---------------------------------------------------------------------------------------------
// Versions at level L

interface Version {
  readonly numero: number;
  /** Modules per side. */
  readonly taille: number;
  readonly motsDonnees: number;
  readonly motsCorrectionParBloc: number;
  readonly blocs: number;
  /** Row/column centres of the alignment patterns. */
  readonly alignements: readonly number[];
}

const VERSIONS: readonly Version[] = [
  { numero: 1, taille: 21, motsDonnees: 19, motsCorrectionParBloc: 7, blocs: 1, alignements: [] },
  { numero: 2, taille: 25, motsDonnees: 34, motsCorrectionParBloc: 10, blocs: 1, alignements: [6, 18] },
  { numero: 3, taille: 29, motsDonnees: 55, motsCorrectionParBloc: 15, blocs: 1, alignements: [6, 22] },
  { numero: 4, taille: 33, motsDonnees: 80, motsCorrectionParBloc: 20, blocs: 1, alignements: [6, 26] },
  { numero: 5, taille: 37, motsDonnees: 108, motsCorrectionParBloc: 26, blocs: 1, alignements: [6, 30] },
  { numero: 6, taille: 41, motsDonnees: 136, motsCorrectionParBloc: 18, blocs: 2, alignements: [6, 34] },
  { numero: 7, taille: 45, motsDonnees: 156, motsCorrectionParBloc: 20, blocs: 2, alignements: [6, 22, 38] },
  { numero: 8, taille: 49, motsDonnees: 194, motsCorrectionParBloc: 24, blocs: 2, alignements: [6, 24, 42] },
];

/** Level L, mask pattern 0, with its BCH bits and the standard XOR mask. */
const FORMAT_L_MASQUE_0 = 0x77c4;
/** Version information (18 bits with their BCH code), for the versions that carry one. */
const INFORMATION_VERSION: Readonly<Record<number, number>> = { 7: 0x7c94, 8: 0x85bc };

/** Mode indicator (4 bits) and byte count (8 bits) take two codewords' room. */
const ENTETE_OCTETS = 2;
/** The most bytes a symbol holds; longer texts are cut to this. */
export const OCTETS_MAX = VERSIONS[VERSIONS.length - 1].motsDonnees - ENTETE_OCTETS;

/** The smallest version that holds `n` bytes; version 8 when none does. */
function choisirVersion(n: number): Version {
  return VERSIONS.find((v) => v.motsDonnees >= n + ENTETE_OCTETS) ?? VERSIONS[VERSIONS.length - 1];
}

// ---------------------------------------------------------------------------------------------
// Codewords

function motsDeDonnees(octets: Uint8Array, version: Version): number[] {
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i -= 1) bits.push((valeur >>> i) & 1);
  };
  ajouter(0b0100, 4);
  ajouter(octets.length, 8);
  for (const o of octets) ajouter(o, 8);
  const capacite = version.motsDonnees * 8;
  for (let i = 0; i < 4 && bits.length < capacite; i += 1) bits.push(0);
  while (bits.length % 8 !== 0) bits.push(0);
  const mots: number[] = [];
  for (let i = 0; i < bits.length; i += 8) mots.push(bits.slice(i, i + 8).reduce((a, b) => (a << 1) | b, 0));
  for (let remplissage = 0xec; mots.length < version.motsDonnees; remplissage ^= 0xec ^ 0x11) {
    mots.push(remplissage);
  }
  return mots;
}

/** Coefficients (highest degree first, leading 1 left out) of the product of (x − α^i), i < n. */
function polynomeGenerateur(n: number): number[] {
  let poly = [1];
  for (let i = 0; i < n; i += 1) {
    const suivant = new Array<number>(poly.length + 1).fill(0);
    for (let j = 0; j < poly.length; j += 1) {
      suivant[j] ^= poly[j];
      suivant[j + 1] ^= multiplier(poly[j], EXPOSANTS[i]);
    }
    poly = suivant;
  }
  return poly.slice(1);
}

/** The Reed–Solomon remainder of the block times x^n by the generator. */
export function resteReedSolomon(bloc: readonly number[], n: number): number[] {
  const generateur = polynomeGenerateur(n);
  const reste = new Array<number>(n).fill(0);
  for (const mot of bloc) {
    const facteur = mot ^ reste[0];
    reste.shift();
    reste.push(0);
    for (let i = 0; i < n; i += 1) reste[i] ^= multiplier(generateur[i], facteur);
  }
  return reste;
}

function motsEntrelaces(donnees: readonly number[], version: Version): number[] {
  const longueur = donnees.length / version.blocs;
  const blocs = Array.from({ length: version.blocs }, (_, b) =>
    donnees.slice(b * longueur, (b + 1) * longueur),
  );
  const corrections = blocs.map((bloc) => resteReedSolomon(bloc, version.motsCorrectionParBloc));
  const resultat: number[] = [];
  for (let i = 0; i < longueur; i += 1) for (const bloc of blocs) resultat.push(bloc[i]);
  for (let i = 0; i < version.motsCorrectionParBloc; i += 1) for (const c of corrections) resultat.push(c[i]);
  return resultat;
}

// ---------------------------------------------------------------------------------------------
// The symbol

export interface SymboleQr {
  readonly version: number;
  readonly taille: number;
  /** Dark modules, row by row. */
  readonly sombre: readonly (readonly boolean[])[];
}

class Grille {
  readonly sombre: boolean[][];
  readonly reserve: boolean[][];

  constructor(readonly taille: number) {
    this.sombre = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
    this.reserve = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  }

  fixer(ligne: number, colonne: number, sombre: boolean) {
    this.sombre[ligne][colonne] = sombre;
    this.reserve[ligne][colonne] = true;
  }
}

function placerMotifsFonction(g: Grille, version: Version) {
  const n = g.taille;
  // Finder patterns with their light separators.
  for (const [l0, c0] of [
    [0, 0],
    [0, n - 7],
    [n - 7, 0],
  ]) {
    for (let dl = -1; dl <= 7; dl += 1) {
      for (let dc = -1; dc <= 7; dc += 1) {
        const l = l0 + dl;
        const c = c0 + dc;
        if (l < 0 || l >= n || c < 0 || c >= n) continue;
        const d = Math.max(Math.abs(dl - 3), Math.abs(dc - 3));
        g.fixer(l, c, d !== 2 && d !== 4);
      }
    }
  }
  // Timing patterns.
  for (let i = 8; i < n - 8; i += 1) {
    g.fixer(6, i, i % 2 === 0);
    g.fixer(i, 6, i % 2 === 0);
  }
  // Alignment patterns, except where a finder already sits.
  const centres = version.alignements;
  const dernier = centres.length - 1;
  centres.forEach((l, i) => {
    centres.forEach((c, j) => {
      if ((i === 0 && j === 0) || (i === 0 && j === dernier) || (i === dernier && j === 0)) return;
      for (let dl = -2; dl <= 2; dl += 1) {
        for (let dc = -2; dc <= 2; dc += 1) {
          g.fixer(l + dl, c + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
        }
      }
    });
  });
  // Format areas (written after the data) and the dark module.
  for (let i = 0; i < 9; i += 1) {
    g.reserve[8][i] = true;
    g.reserve[i][8] = true;
  }
  for (let i = 0; i < 8; i += 1) {
    g.reserve[8][n - 1 - i] = true;
    g.reserve[n - 1 - i][8] = true;
  }
  g.fixer(n - 8, 8, true);
  // Version information.
  const info = INFORMATION_VERSION[version.numero];
  if (info !== undefined) {
    for (let i = 0; i < 18; i += 1) {
      const bit = ((info >>> i) & 1) === 1;
      const a = Math.floor(i / 3);
      const b = n - 11 + (i % 3);
      g.fixer(a, b, bit);
      g.fixer(b, a, bit);
    }
  }
}

function placerDonnees(g: Grille, mots: readonly number[]) {
  const n = g.taille;
  const totalBits = mots.length * 8;
  let indice = 0;
  let montant = true;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    for (let pas = 0; pas < n; pas += 1) {
      const ligne = montant ? n - 1 - pas : pas;
      for (const colonne of [droite, droite - 1]) {
        if (g.reserve[ligne][colonne]) continue;
        let bit = false;
        if (indice < totalBits) bit = ((mots[indice >>> 3] >>> (7 - (indice & 7))) & 1) === 1;
        indice += 1;
        // Mask pattern 0: invert where row + column is even.
        g.sombre[ligne][colonne] = bit !== ((ligne + colonne) % 2 === 0);
      }
    }
    montant = !montant;
  }
}

function placerFormat(g: Grille) {
  const n = g.taille;
  const bit = (i: number) => ((FORMAT_L_MASQUE_0 >>> i) & 1) === 1;
  for (let i = 0; i <= 5; i += 1) g.sombre[i][8] = bit(i);
  g.sombre[7][8] = bit(6);
  g.sombre[8][8] = bit(7);
  for (let i = 8; i <= 14; i += 1) g.sombre[n - 15 + i][8] = bit(i);
  for (let i = 0; i <= 7; i += 1) g.sombre[8][n - 1 - i] = bit(i);
  g.sombre[8][7] = bit(8);
  for (let i = 9; i <= 14; i += 1) g.sombre[8][14 - i] = bit(i);
}

/** Encodes the text (UTF-8, cut to the first 192 bytes when longer) as a QR symbol. */
export function encoderQr(texte: string): SymboleQr {
  const tous = new TextEncoder().encode(texte);
  const octets = tous.subarray(0, OCTETS_MAX);
  const version = choisirVersion(octets.length);
  const g = new Grille(version.taille);
  placerMotifsFonction(g, version);
  placerDonnees(g, motsEntrelaces(motsDeDonnees(octets, version), version));
  placerFormat(g);
  return { version: version.numero, taille: version.taille, sombre: g.sombre };
}

// ---------------------------------------------------------------------------------------------
// SVG image

/** Light modules kept around the symbol so that readers find its edges. */
const ZONE_CALME = 4;

export function svgQr(symbole: SymboleQr, taillePx: number): string {
  const cote = symbole.taille + 2 * ZONE_CALME;
  let chemin = '';
  symbole.sombre.forEach((rangee, l) =>
    rangee.forEach((sombre, c) => {
      if (sombre) chemin += `M${c + ZONE_CALME},${l + ZONE_CALME}h1v1h-1z`;
    }),
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${taillePx}" height="${taillePx}" ` +
    `viewBox="0 0 ${cote} ${cote}" shape-rendering="crispEdges">` +
    `<rect width="${cote}" height="${cote}" fill="#FFFFFF"/>` +
    `<path fill="#111318" d="${chemin}"/></svg>`
  );
}

/** The text as a QR code in a data URI, ready for an <img> source. */
export function imageQr(texte: string, taillePx = 220): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svgQr(encoderQr(texte), taillePx))}`;
}
