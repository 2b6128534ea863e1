// CSV from the list's tools: the export of the displayed records, and the import of a file
// chosen through the hidden file input into new records of the module.
import { useRef, type ChangeEvent } from 'react';
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import type { EnregistrerFichier } from '../csv/enregistrerFichier';
import { messageExport, nomFichierCsv, texteCsv, texteEnBase64, TYPE_CSV } from '../csv/exporter';
import { importerTexteCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_IMPORT_REFUSE } from '../csv/importer';
import type { CheminEnregistrement } from '../formulaire/cheminEnregistrement';

interface OptionsCsv {
  readonly definition: DefinitionModule;
  /** The displayed records, in the displayed order. */
  readonly affiches: readonly Enregistrement[];
  readonly peutEcrire: boolean;
  readonly enregistrer: CheminEnregistrement;
  readonly enregistrerFichier: EnregistrerFichier;
  readonly maintenant: () => Date;
  readonly signaler: (message: string) => void;
  /** Every tool closes the phone tools drawer. */
  readonly fermerOutils: () => void;
  /** Rows were imported: the list reloads and the root hears of it. */
  readonly apresImport: () => Promise<void>;
}

export function useCsvModule(o: OptionsCsv) {
  const def = o.definition;
  const fichierCsv = useRef<HTMLInputElement>(null);

  async function exporter() {
    o.fermerOutils();
    const contenu = texteEnBase64(texteCsv(def, o.affiches));
    const resultat = await o.enregistrerFichier(nomFichierCsv(def, o.maintenant()), TYPE_CSV, contenu);
    o.signaler(messageExport(o.affiches.length, resultat));
  }

  function choisirFichier() {
    fichierCsv.current?.click();
  }

  async function importer(e: ChangeEvent<HTMLInputElement>) {
    const fichier = e.target.files?.[0];
    // Reset at once, so the same file can be chosen again.
    e.target.value = '';
    o.fermerOutils();
    if (!fichier) return;
    if (!o.peutEcrire) return o.signaler(MESSAGE_IMPORT_REFUSE);
    let texte: string;
    try {
      texte = await fichier.text();
    } catch {
      return o.signaler(MESSAGE_CSV_ILLISIBLE);
    }
    const resultat = await importerTexteCsv(
      def,
      texte,
      (ligne) => o.enregistrer(def.table, ligne),
      o.maintenant,
    );
    await o.apresImport();
    o.signaler(resultat.message);
  }

  return { fichierCsv, exporter, choisirFichier, importer };
}
