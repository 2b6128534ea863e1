// CSV import: reads a spreadsheet file line by line, matches its header to the module's fields
// by key or label in any case and order, and saves one new record per row. No form check is
// applied: the file's values are stored as they are, only numbers are read and computed fields
// and empty generated fields are filled.
import { type DefinitionChamp, type DefinitionModule } from '../../domain/definition';
import { valeurGeneree } from '../formulaire/valeursInitiales';

export const MESSAGE_CSV_VIDE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_CSV_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
export const MESSAGE_IMPORT_REFUSE = 'Rôle Lecteur : import CSV refusé.';

export const messageImport = (n: number) => `${n} ligne(s) importée(s) depuis le fichier CSV.`;

/** The non-blank lines of a file: byte-order mark dropped, split at LF with a CR before it dropped. */
export function lignesFichier(texte: string): string[] {
  const sansBom = texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
  return sansBom
    .split('\n')
    .map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l))
    .filter((l) => l.trim() !== '');
}

export const separateurDe = (entete: string) => (entete.includes(';') ? ';' : ',');

/** The cells of one line; quotes may open anywhere in a cell, "" inside quotes is one quote; cells are trimmed. */
export function lireLigneCsv(ligne: string, separateur: string): string[] {
  const cellules: string[] = [];
  let cellule = '';
  let entreGuillemets = false;
  for (let i = 0; i < ligne.length; i += 1) {
    const c = ligne[i];
    if (entreGuillemets) {
      if (c === '"' && ligne[i + 1] === '"') {
        cellule += '"';
        i += 1;
      } else if (c === '"') entreGuillemets = false;
      else cellule += c;
    } else if (c === '"') entreGuillemets = true;
    else if (c === separateur) {
      cellules.push(cellule.trim());
      cellule = '';
    } else cellule += c;
  }
  cellules.push(cellule.trim());
  return cellules;
}

/** For each header cell, the first field whose key or label equals it without regard to case, or null. */
export function champsEnTete(def: DefinitionModule, entete: readonly string[]): (DefinitionChamp | null)[] {
  return entete.map((cellule) => {
    const texte = cellule.toLowerCase();
    return def.champs.find((c) => c.cle.toLowerCase() === texte || c.libelle.toLowerCase() === texte) ?? null;
  });
}

/** A number cell: whitespace removed, first "," as "."; what does not read as a finite number gives 0. */
export function lireNombreCsv(cellule: string): number {
  const texte = cellule.replace(/[\s\u00A0\u202F]/g, '').replace(',', '.');
  const n = Number(texte);
  return Number.isFinite(n) ? n : 0;
}

/** Builds the record of one data line (not yet saved). */
export function enregistrementDeLigne(
  def: DefinitionModule,
  colonnes: readonly (DefinitionChamp | null)[],
  cellules: readonly string[],
  maintenant: Date = new Date(),
): Record<string, unknown> {
  const valeurs: Record<string, unknown> = { est_exemple: false };
  colonnes.forEach((champ, i) => {
    if (!champ || i >= cellules.length) return;
    valeurs[champ.cle] =
      champ.type === 'entier' || champ.type === 'montant' ? lireNombreCsv(cellules[i]) : cellules[i];
  });
  for (const champ of def.champs) {
    if (champ.type === 'calcule' && champ.calcule) valeurs[champ.cle] = champ.calcule(valeurs);
    else if (champ.auto && (valeurs[champ.cle] === undefined || valeurs[champ.cle] === ''))
      valeurs[champ.cle] = valeurGeneree(champ.auto, maintenant);
  }
  return valeurs;
}

/** Saves one row and tells whether it counts (a refusal or conflict does not). A thrown error stops the import. */
export type EnregistrerLigne = (enregistrement: Record<string, unknown>) => Promise<{ ok: boolean }>;

/**
 * Imports a file's text into a module, saving the rows one after the other. Returns the number of
 * saved rows and the message to show; rows saved before an error stay saved.
 */
export async function importerTexteCsv(
  def: DefinitionModule,
  texte: string,
  enregistrer: EnregistrerLigne,
  horloge: () => Date = () => new Date(),
): Promise<{ nombre: number; message: string }> {
  let nombre = 0;
  try {
    const lignes = lignesFichier(texte);
    if (lignes.length < 2) return { nombre: 0, message: MESSAGE_CSV_VIDE };
    const separateur = separateurDe(lignes[0]);
    const colonnes = champsEnTete(def, lireLigneCsv(lignes[0], separateur));
    for (const ligne of lignes.slice(1)) {
      const enregistrement = enregistrementDeLigne(def, colonnes, lireLigneCsv(ligne, separateur), horloge());
      const resultat = await enregistrer(enregistrement);
      if (resultat.ok) nombre += 1;
    }
    return { nombre, message: messageImport(nombre) };
  } catch {
    return { nombre, message: MESSAGE_CSV_ILLISIBLE };
  }
}
