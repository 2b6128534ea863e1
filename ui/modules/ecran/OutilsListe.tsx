// The list's tools (CSV import and export, orientation, alignment, preview, blank form); on a
// phone they sit in a drawer behind "Outils". While a CSV import runs its button is disabled and
// a progress line, kept outside the drawer so that it shows on a phone too, counts the rows.
import { SelecteurOrientation } from '../../documents/SelecteurOrientation';
import type { Orientation } from '../../documents/types';
import type { ProgressionImport } from './useCsvModule';

interface ProprietesOutils {
  readonly peutEcrire: boolean;
  /** Nothing is displayed: the export and the preview have nothing to take. */
  readonly listeVide: boolean;
  readonly modeTelephone: boolean;
  readonly ouverts: boolean;
  /** Set while a CSV import runs. */
  readonly importation: ProgressionImport | null;
  readonly onBasculer: () => void;
  readonly onImporter: () => void;
  readonly onExporter: () => void;
  readonly orientation: Orientation;
  readonly onOrientation: (o: Orientation) => void;
  /** "Alignement", with the override count when there is any. */
  readonly libelleAlignement: string;
  readonly alignementActif: boolean;
  readonly onAlignement: () => void;
  readonly onApercu: () => void;
  readonly onFicheVierge: () => void;
}

export function OutilsListe(p: ProprietesOutils) {
  const progression = p.importation && p.importation.total > 0 && (
    <span
      className="progression-import"
      role="progressbar"
      aria-label="Importer CSV"
      aria-valuemin={0}
      aria-valuemax={p.importation.total}
      aria-valuenow={p.importation.fait}
    >
      {p.importation.fait} / {p.importation.total}
    </span>
  );
  const outils = (
    <div className="outils-liste">
      {p.peutEcrire && (
        <button type="button" className="bouton" disabled={p.importation !== null} onClick={p.onImporter}>
          Importer CSV
        </button>
      )}
      {!p.modeTelephone && progression}
      <button type="button" className="bouton" disabled={p.listeVide} onClick={p.onExporter}>
        CSV
      </button>
      <SelecteurOrientation type="liste" valeur={p.orientation} onChange={p.onOrientation} compact />
      <button
        type="button"
        className={`bouton${p.alignementActif ? ' actif' : ''}`}
        aria-pressed={p.alignementActif}
        title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
        onClick={p.onAlignement}
      >
        {p.libelleAlignement}
      </button>
      <button type="button" className="bouton" disabled={p.listeVide} onClick={p.onApercu}>
        Aperçu
      </button>
      <button type="button" className="bouton" onClick={p.onFicheVierge}>
        Fiche vierge
      </button>
    </div>
  );
  if (!p.modeTelephone) return outils;
  return (
    <div className="tiroir-outils">
      <button type="button" className="bouton" aria-expanded={p.ouverts} onClick={p.onBasculer}>
        {p.ouverts ? 'Outils ▴' : 'Outils ▾'}
      </button>
      {progression}
      {p.ouverts && outils}
    </div>
  );
}
