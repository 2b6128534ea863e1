// CSV import: reads a spreadsheet file row by row (a quoted value may hold line breaks), matches
// its header to the module's fields by key or label in any case and order, and saves one new
// record per row. No form check is applied: the file's values are stored as they are, only
// numbers are read and computed fields and empty generated fields are filled.
import { type DefinitionChamp, type DefinitionModule } from '../../domain/definition';
import { valeurGeneree } from '../formulaire/valeursInitiales';

export const MESSAGE_CSV_VIDE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_CSV_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
export const MESSAGE_IMPORT_REFUSE = 'Rôle Lecteur : import CSV refusé.';

export const messageImport = (n: number) => `${n} ligne(s) importée(s) depuis le fichier CSV.`;

export const separateurDe = (entete: string) => (entete.includes(';') ? ';' : ',');

/**
 * The non-blank rows of a file, byte-order mark dropped. A row ends at an LF (a CR just before it
 * is dropped) unless the LF stands inside a quoted value that opened at the start of its cell, as
 * the export writes a value holding line breaks. A quote in the middle of a cell (an inch mark
 * typed by hand, say) never carries a row over its line end, and neither does a quote still open
 * at the end of the file, so that one stray quote cannot swallow the rows after it.
 */
export function lignesFichier(texte: string): string[] {
  const sansBom = texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
  const premiere = sansBom.split('\n').find((l) => l.trim() !== '') ?? '';
  const separateur = separateurDe(premiere);
  const lignes: string[] = [];
  let debut = 0;
  while (debut < sansBom.length) {
    const fin = finDeLigne(sansBom, debut, separateur);
    lignes.push(sansBom.slice(debut, fin > debut && sansBom[fin - 1] === '\r' ? fin - 1 : fin));
    debut = fin + 1;
  }
  return lignes.filter((l) => l.trim() !== '');
}

/** The position of the LF that ends the row starting at `debut` (the text's length when none does). */
function finDeLigne(texte: string, debut: number, separateur: string): number {
  let entreGuillemets = false;
  let peutCouvrirLignes = false;
  let debutCellule = true;
  for (let i = debut; i < texte.length; i += 1) {
    const c = texte[i];
    if (entreGuillemets) {
      if (c === '"' && texte[i + 1] === '"') i += 1;
      else if (c === '"') entreGuillemets = false;
      else if (c === '\n' && !peutCouvrirLignes) return i;
    } else if (c === '\n') return i;
    else if (c === '"') {
      entreGuillemets = true;
      peutCouvrirLignes = debutCellule;
      debutCellule = false;
    } else if (c === separateur) debutCellule = true;
    else if (c.trim() !== '') debutCellule = false;
  }
  if (!entreGuillemets) return texte.length;
  const lf = texte.indexOf('\n', debut);
  return lf === -1 ? texte.length : lf;
}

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
 * Saves several rows in order, all or none: it answers one result per row, or fails having saved
 * none of them.
 */
export type EnregistrerLot = (
  enregistrements: readonly Record<string, unknown>[],
) => Promise<readonly { ok: boolean }[]>;

export interface OptionsImport {
  readonly enregistrer: EnregistrerLigne;
  /** Where the save path offers it, rows go by batches: far fewer store commits. */
  readonly enregistrerLot?: EnregistrerLot;
  readonly horloge?: () => Date;
  /** Rows handled so far out of the file's rows; told at the start and after every batch. */
  readonly surProgression?: (fait: number, total: number) => void;
}

/** Rows per batch: one store commit each, and one progress step. */
export const TAILLE_LOT_IMPORT = 250;

/**
 * Imports a file's text into a module, saving the rows in file order. Returns the number of saved
 * rows and the message to show; rows saved before an error stay saved.
 *
 * A batch that fails saved nothing, so its rows are then saved one by one: those before the
 * failing row are saved and counted, and the failing row ends the import as it would have alone.
 */
export async function importerTexteCsv(
  def: DefinitionModule,
  texte: string,
  options: OptionsImport,
): Promise<{ nombre: number; message: string }> {
  const { enregistrer, enregistrerLot, surProgression } = options;
  const horloge = options.horloge ?? (() => new Date());
  let nombre = 0;
  try {
    const lignes = lignesFichier(texte);
    if (lignes.length < 2) return { nombre: 0, message: MESSAGE_CSV_VIDE };
    const separateur = separateurDe(lignes[0]);
    const colonnes = champsEnTete(def, lireLigneCsv(lignes[0], separateur));
    const total = lignes.length - 1;
    surProgression?.(0, total);
    // Generated codes end with the instant's last four millisecond digits; rows built within one
    // millisecond would share one. Each row gets its own instant, one millisecond apart.
    const debutMs = horloge().getTime();
    for (let debut = 1; debut < lignes.length; debut += TAILLE_LOT_IMPORT) {
      const lot = lignes
        .slice(debut, debut + TAILLE_LOT_IMPORT)
        .map((ligne, j) =>
          enregistrementDeLigne(
            def,
            colonnes,
            lireLigneCsv(ligne, separateur),
            new Date(debutMs + debut - 1 + j),
          ),
        );
      const resultats = enregistrerLot ? await enregistrerLot(lot).catch(() => null) : null;
      if (resultats) nombre += resultats.filter((r) => r.ok).length;
      else for (const enregistrement of lot) if ((await enregistrer(enregistrement)).ok) nombre += 1;
      surProgression?.(Math.min(debut - 1 + TAILLE_LOT_IMPORT, total), total);
    }
    return { nombre, message: messageImport(nombre) };
  } catch {
    return { nombre, message: MESSAGE_CSV_ILLISIBLE };
  }
}
