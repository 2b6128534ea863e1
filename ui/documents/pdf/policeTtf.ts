// What the PDF needs to know of the embedded TrueType faces before it lays out a page: which
// characters they can draw (a character they lack prints as an empty box) and how wide each one
// is, so that table columns are shared by the real widths. Reads the `cmap`, `head`, `hhea` and
// `hmtx` tables of the font files the PDF library embeds.

export interface MetriquesPolice {
  /** Glyph of a code point, absent when the face has none. */
  glyphe(point: number): number | undefined;
  /** Advance width of a glyph in em. */
  avance(glyphe: number): number;
}

function tables(v: DataView): Map<string, number> {
  const resultat = new Map<string, number>();
  const nombre = v.getUint16(4);
  for (let i = 0; i < nombre; i++) {
    const base = 12 + 16 * i;
    const etiquette = String.fromCharCode(
      v.getUint8(base),
      v.getUint8(base + 1),
      v.getUint8(base + 2),
      v.getUint8(base + 3),
    );
    resultat.set(etiquette, v.getUint32(base + 8));
  }
  return resultat;
}

function lireCmap(v: DataView, debut: number): Map<number, number> {
  const sousTables: { plateforme: number; codage: number; decalage: number }[] = [];
  const nombre = v.getUint16(debut + 2);
  for (let i = 0; i < nombre; i++) {
    const base = debut + 4 + 8 * i;
    sousTables.push({
      plateforme: v.getUint16(base),
      codage: v.getUint16(base + 2),
      decalage: debut + v.getUint32(base + 4),
    });
  }
  const carte = new Map<number, number>();
  const format12 = sousTables.find((s) => v.getUint16(s.decalage) === 12);
  if (format12) {
    const groupes = v.getUint32(format12.decalage + 12);
    for (let g = 0; g < groupes; g++) {
      const base = format12.decalage + 16 + 12 * g;
      const premier = v.getUint32(base);
      const dernier = v.getUint32(base + 4);
      const glyphe = v.getUint32(base + 8);
      for (let c = premier; c <= dernier; c++) carte.set(c, glyphe + (c - premier));
    }
    return carte;
  }
  const format4 = sousTables.find((s) => s.plateforme !== 1 && v.getUint16(s.decalage) === 4);
  if (!format4) return carte;
  const t = format4.decalage;
  const segments = v.getUint16(t + 6) / 2;
  const fins = t + 14;
  const debuts = fins + 2 * segments + 2;
  const deltas = debuts + 2 * segments;
  const decalages = deltas + 2 * segments;
  for (let s = 0; s < segments; s++) {
    const fin = v.getUint16(fins + 2 * s);
    const premier = v.getUint16(debuts + 2 * s);
    const delta = v.getInt16(deltas + 2 * s);
    const decalage = v.getUint16(decalages + 2 * s);
    for (let c = premier; c <= fin && c !== 0xffff; c++) {
      let glyphe: number;
      if (decalage === 0) glyphe = (c + delta) & 0xffff;
      else {
        const adresse = decalages + 2 * s + decalage + 2 * (c - premier);
        const brut = v.getUint16(adresse);
        glyphe = brut === 0 ? 0 : (brut + delta) & 0xffff;
      }
      if (glyphe !== 0) carte.set(c, glyphe);
    }
  }
  return carte;
}

export function lirePolice(octets: Uint8Array): MetriquesPolice {
  const v = new DataView(octets.buffer, octets.byteOffset, octets.byteLength);
  const t = tables(v);
  const head = t.get('head');
  const hhea = t.get('hhea');
  const hmtx = t.get('hmtx');
  const cmap = t.get('cmap');
  if (head === undefined || hhea === undefined || hmtx === undefined || cmap === undefined)
    throw new Error('Police incomplète pour le PDF.');
  const unites = v.getUint16(head + 18);
  const mesures = v.getUint16(hhea + 34);
  const carte = lireCmap(v, cmap);
  return {
    glyphe: (point) => carte.get(point),
    avance: (glyphe) => v.getUint16(hmtx + 4 * Math.min(glyphe, mesures - 1)) / unites,
  };
}

/** The bytes of a base64 text (the PDF library's font files are held that way). */
export function octetsBase64(base64: string): Uint8Array {
  const binaire = atob(base64);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}
