// The list's tools (CSV import and export, orientation, alignment, preview, blank form); on a
// phone they sit in a drawer behind "Outils".
import { SelecteurOrientation } from './elements';

interface ProprietesOutils {
  readonly peutEcrire: boolean;
  /** Nothing is displayed: the export and the preview have nothing to take. */
  readonly listeVide: boolean;
  readonly modeTelephone: boolean;
  readonly ouverts: boolean;
  readonly onBasculer: () => void;
  readonly onImporter: () => void;
  readonly onExporter: () => void;
  /** A tool whose feature is not in this version yet, by its name. */
  readonly onIndisponible: (fonction: string) => void;
}

export function OutilsListe(p: ProprietesOutils) {
  const outils = (
    <div className="outils-liste">
      {p.peutEcrire && (
        <button type="button" className="bouton" onClick={p.onImporter}>
          Importer CSV
        </button>
      )}
      <button type="button" className="bouton" disabled={p.listeVide} onClick={p.onExporter}>
        CSV
      </button>
      <SelecteurOrientation
        libelle="Orientation de la liste"
        initiale="paysage"
        onChange={() => p.onIndisponible('Orientation de la liste')}
      />
      <button type="button" className="bouton" onClick={() => p.onIndisponible('Alignement')}>
        Alignement
      </button>
      <button
        type="button"
        className="bouton"
        disabled={p.listeVide}
        onClick={() => p.onIndisponible('Aperçu')}
      >
        Aperçu
      </button>
      <button type="button" className="bouton" onClick={() => p.onIndisponible('Fiche vierge')}>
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
      {p.ouverts && outils}
    </div>
  );
}
