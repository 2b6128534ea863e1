// Small pieces the module screen and the form share: the status badge, the example badge, a
// modal dialog, and the text of a cell.
import { useEffect, useRef, type ReactNode } from 'react';
import type { DefinitionChamp } from '../../domain/definition';
import { estMontantListe } from '../../domain/faitsChamps';
import { formaterMontant } from '../../domain/monnaie';
import { couleurStatut, TEINTES_STATUT } from './liste';

export function BadgeStatut({ valeur }: { valeur: unknown }) {
  const texte = String(valeur ?? '');
  if (texte === '') return null;
  return (
    <span className="badge-statut" style={{ background: TEINTES_STATUT[couleurStatut(texte)] }} title={texte}>
      {texte}
    </span>
  );
}

export function BadgeExemple({ court = false }: { court?: boolean }) {
  return <span className="badge-exemple">{court ? 'EX' : 'EXEMPLE'}</span>;
}

/** The text of a list cell or record-view value: money for amount-like fields, else the value as text. */
export function texteCellule(champ: DefinitionChamp, valeur: unknown, devise: string): string {
  if (estMontantListe(champ)) return formaterMontant(valeur ?? 0, devise);
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

interface ProprietesDialogue {
  readonly nom: string;
  readonly onFermer: () => void;
  readonly children: ReactNode;
  readonly className?: string;
  /** A press on the backdrop closes the dialog. */
  readonly fermerSurFond?: boolean;
}

/** A modal dialog: focus moves into it, Escape closes it. */
export function Dialogue({ nom, onFermer, children, className, fermerSurFond = false }: ProprietesDialogue) {
  const boite = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const precedent = document.activeElement as HTMLElement | null;
    boite.current?.querySelector<HTMLElement>('button, [href], input, select, textarea')?.focus();
    return () => precedent?.focus?.();
  }, []);
  return (
    <div
      className="fond-dialogue"
      onPointerDown={(e) => {
        if (fermerSurFond && e.target === e.currentTarget) onFermer();
      }}
    >
      <div
        ref={boite}
        role="dialog"
        aria-modal="true"
        aria-label={nom}
        className={['boite-dialogue', className].filter(Boolean).join(' ')}
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.stopPropagation();
            onFermer();
          }
        }}
      >
        {children}
      </div>
    </div>
  );
}
