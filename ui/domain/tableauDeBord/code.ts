// Finding a record by the code a barcode scanner types (or a user types whole): the module's
// code field, compared trimmed and without regard to case.
import type { DefinitionModule, Enregistrement } from '../definition';

/** The module's own code field: the first field the application numbers itself. */
export function champCode(def: DefinitionModule): string | null {
  return def.champs.find((c) => c.auto?.type === 'code')?.cle ?? null;
}

export function normaliserCode(texte: string): string {
  return texte.trim().toLocaleUpperCase('fr');
}

/**
 * The one record whose code equals `saisie` exactly (trimmed, case ignored); null when none does,
 * when two do (a code typed twice by hand opens neither), or when the saisie is empty.
 */
export function trouverParCode(
  def: DefinitionModule,
  enregistrements: Iterable<Enregistrement>,
  saisie: string,
): Enregistrement | null {
  const cle = champCode(def);
  const code = normaliserCode(saisie);
  if (cle === null || code === '') return null;
  let trouve: Enregistrement | null = null;
  for (const e of enregistrements) {
    if (normaliserCode(String(e[cle] ?? '')) !== code) continue;
    if (trouve) return null;
    trouve = e;
  }
  return trouve;
}

export function messageCodeInconnu(saisie: string): string {
  return `Aucun ticket ni article ne porte le code « ${saisie.trim()} ».`;
}
