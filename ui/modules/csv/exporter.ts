// CSV export in the form a French-locale spreadsheet opens directly: UTF-8 with a byte-order
// mark, ";" between cells, CR LF between lines, every field of the module in field order.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { dateDuJour } from '../../domain/dates';

export const SEPARATEUR_EXPORT = ';';
export const TYPE_CSV = 'text/csv;charset=utf-8';
const FIN_LIGNE = '\r\n';
const BOM = '\uFEFF';

/** A value as written in a cell: text as stored, numbers in plain decimal notation, missing as empty. */
export function texteValeurCsv(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? String(valeur) : '';
  return String(valeur);
}

/** A cell quoted when it holds the separator, a double quote or a line break (inner quotes doubled). */
export function celluleCsv(texte: string): string {
  return /[;"\r\n]/.test(texte) ? `"${texte.replace(/"/g, '""')}"` : texte;
}

/** The whole file text: byte-order mark, the header of every `libelle`, one line per record. */
export function texteCsv(def: DefinitionModule, enregistrements: readonly Enregistrement[]): string {
  const lignes = [def.champs.map((c) => celluleCsv(c.libelle)).join(SEPARATEUR_EXPORT)];
  for (const e of enregistrements) {
    lignes.push(def.champs.map((c) => celluleCsv(texteValeurCsv(e[c.cle]))).join(SEPARATEUR_EXPORT));
  }
  return BOM + lignes.join(FIN_LIGNE);
}

/** module1-01-12-2026.csv */
export function nomFichierCsv(def: DefinitionModule, maintenant: Date = new Date()): string {
  return `${def.id}-${dateDuJour(maintenant).replace(/\//g, '-')}.csv`;
}

/** Banner text after an export: the line count and the save message, or the save message alone on failure. */
export function messageExport(nombre: number, resultat: { ok: boolean; message: string }): string {
  return resultat.ok ? `${nombre} ligne(s) CSV exportée(s). ${resultat.message}` : resultat.message;
}
