// Search over every property of a record, accents and case ignored. The normalised text of a
// record is computed once per record object and kept until the records are reloaded (a reload
// brings new objects), so a keystroke only scans cached texts.

/** Returns a text decomposed (NFD), without combining accents, lower-cased and trimmed. */
export function normaliserRecherche(texte: string): string {
  return texte
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .trim();
}

function enTexte(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  return typeof valeur === 'object' ? JSON.stringify(valeur) : String(valeur);
}

const textesNormalises = new WeakMap<object, string>();

/** Returns the normalised text of all properties of a record (fields and envelope), joined by spaces. */
export function texteRecherche(enregistrement: Readonly<Record<string, unknown>>): string {
  let texte = textesNormalises.get(enregistrement);
  if (texte === undefined) {
    texte = normaliserRecherche(Object.values(enregistrement).map(enTexte).join(' '));
    textesNormalises.set(enregistrement, texte);
  }
  return texte;
}

/** Returns whether a record holds the (already normalised) search text; an empty search keeps everything. */
export function correspondRecherche(
  enregistrement: Readonly<Record<string, unknown>>,
  rechercheNormalisee: string,
): boolean {
  return rechercheNormalisee === '' || texteRecherche(enregistrement).includes(rechercheNormalisee);
}

/** Records normalised per slice while warming the cache, so the page stays responsive. */
const TRANCHE_PRECHAUFFAGE = 2000;

/**
 * Computes the search texts of freshly loaded records in small slices after the list is drawn,
 * so that the first keystroke finds them ready. Returns a function that stops the warming.
 */
export function prechaufferRecherche(
  enregistrements: readonly Readonly<Record<string, unknown>>[],
): () => void {
  let position = 0;
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  const suite = () => {
    const fin = Math.min(enregistrements.length, position + TRANCHE_PRECHAUFFAGE);
    for (; position < fin; position += 1) texteRecherche(enregistrements[position]);
    if (position < enregistrements.length) minuterie = setTimeout(suite, 0);
  };
  minuterie = setTimeout(suite, 0);
  return () => clearTimeout(minuterie);
}
