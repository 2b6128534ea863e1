// The bar shown while records are selected: their number, their deletion for a role that may
// delete, the PDF export of the selection, and the actions a module adds (merging two clients).
import type { ReactNode } from 'react';

interface ProprietesBarreSelection {
  readonly nombre: number;
  readonly peutSupprimer: boolean;
  readonly onSupprimer: () => void;
  readonly onExporterPdf: () => void;
  readonly children?: ReactNode;
}

export function BarreSelection({
  nombre,
  peutSupprimer,
  onSupprimer,
  onExporterPdf,
  children,
}: ProprietesBarreSelection) {
  return (
    <div className="barre-selection" role="region" aria-label="Sélection">
      <span>{nombre} élément(s) sélectionné(s)</span>
      {peutSupprimer && (
        <button type="button" className="bouton danger" onClick={onSupprimer}>
          Supprimer ({nombre})
        </button>
      )}
      <button type="button" className="bouton" onClick={onExporterPdf}>
        Exporter PDF sélection
      </button>
      {children}
    </div>
  );
}
