// CSV from the list's tools: the export of the displayed records, and the import of a file
// chosen through the hidden file input into new records of the module. While an import runs its
// progress is shown and no other import starts, whichever screen the second choice comes from; an
// import that ends after the user left the screen reports through the root's notice.
import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import type { EnregistrerFichier } from '../../documents/sorties/enregistrerFichier';
import { messageExport, nomFichierCsv, texteCsv, TYPE_CSV } from '../csv/exporter';
import { texteEnBase64 } from '../../documents/sorties/enregistrerFichierTexte';
import { importerTexteCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_IMPORT_REFUSE } from '../csv/importer';
import type { AccesDonnees, CheminEnregistrement } from '../../donnees/acces';

interface OptionsCsv {
  readonly definition: DefinitionModule;
  /** The displayed records, in the displayed order. */
  readonly affiches: readonly Enregistrement[];
  readonly peutEcrire: boolean;
  readonly enregistrer: CheminEnregistrement;
  readonly enregistrerLot?: AccesDonnees['enregistrerLot'];
  readonly enregistrerFichier: EnregistrerFichier;
  readonly maintenant: () => Date;
  readonly signaler: (message: string) => void;
  /** The root's notice, for a result that arrives once this screen is gone. */
  readonly signalerAilleurs?: (message: string) => void;
  /** Every tool closes the phone tools drawer. */
  readonly fermerOutils: () => void;
  /** Rows were imported: the list reloads and the root hears of it. */
  readonly apresImport: () => Promise<void>;
}

/** Rows handled out of the file's rows, while an import runs. */
export interface ProgressionImport {
  readonly fait: number;
  readonly total: number;
}

// One import at a time in the whole interface: a file chosen twice, or chosen again from a screen
// drawn afresh while the first import still runs, must not be imported twice.
let importEnCours = false;

export function useCsvModule(o: OptionsCsv) {
  const def = o.definition;
  const fichierCsv = useRef<HTMLInputElement>(null);
  const [progression, setProgression] = useState<ProgressionImport | null>(null);
  const monte = useRef(true);
  useEffect(() => {
    monte.current = true;
    return () => {
      monte.current = false;
    };
  }, []);
  const optionsRef = useRef(o);
  optionsRef.current = o;

  /** The import's result: on this screen's banner, or the root's notice once the user left. */
  function signalerFin(message: string) {
    if (monte.current) optionsRef.current.signaler(message);
    else optionsRef.current.signalerAilleurs?.(`Import CSV — ${def.nomCourt ?? def.nom} : ${message}`);
  }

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
    if (importEnCours) return;
    importEnCours = true;
    setProgression({ fait: 0, total: 0 });
    try {
      let texte: string;
      try {
        texte = await fichier.text();
      } catch {
        return signalerFin(MESSAGE_CSV_ILLISIBLE);
      }
      const { enregistrerLot } = o;
      const resultat = await importerTexteCsv(def, texte, {
        enregistrer: (ligne) => o.enregistrer(def.table, ligne),
        enregistrerLot: enregistrerLot && ((lignes) => enregistrerLot(def.table, lignes)),
        horloge: o.maintenant,
        surProgression: (fait, total) => setProgression({ fait, total }),
      });
      await o.apresImport();
      signalerFin(resultat.message);
    } finally {
      importEnCours = false;
      setProgression(null);
    }
  }

  return { fichierCsv, exporter, choisirFichier, importer, progression };
}
