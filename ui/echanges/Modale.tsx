// A modal box over the screen for the exchange dialogs: focus moves into it and comes back to
// where it was when it closes; Escape (the Back key of this application) closes it wherever the
// focus is, even on a button just disabled; Tab stays inside it.
import { type ReactNode, useEffect, useRef } from 'react';

interface Proprietes {
  nom: string;
  /** Escape; absent while the dialog must not be left (a job runs). */
  fermer?: () => void;
  className?: string;
  /** The element focused first; the first control otherwise. */
  selecteurFocus?: string;
  /** Focus moves in again whenever this changes (a dialog that shows its next item). */
  cleFocus?: string;
  children: ReactNode;
}

const FOCALISABLES = 'button:not(:disabled), input:not(:disabled), [href], select, textarea, [tabindex="0"]';

export function Modale({ nom, fermer, className, selecteurFocus, cleFocus, children }: Proprietes) {
  const boite = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const precedent = document.activeElement as HTMLElement | null;
    return () => precedent?.focus?.();
  }, []);

  useEffect(() => {
    const cible =
      (selecteurFocus && boite.current?.querySelector<HTMLElement>(selecteurFocus)) ||
      boite.current?.querySelector<HTMLElement>(FOCALISABLES);
    cible?.focus();
  }, [selecteurFocus, cleFocus]);

  useEffect(() => {
    if (!fermer) return undefined;
    const surTouche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      fermer();
    };
    window.addEventListener('keydown', surTouche, true);
    return () => window.removeEventListener('keydown', surTouche, true);
  }, [fermer]);

  return (
    <div className="fond-modal">
      <div
        ref={boite}
        role="dialog"
        aria-modal="true"
        aria-label={nom}
        className={['carte modal', className].filter(Boolean).join(' ')}
        onKeyDown={(e) => {
          if (e.key !== 'Tab' || !boite.current) return;
          const liste = [...boite.current.querySelectorAll<HTMLElement>(FOCALISABLES)];
          if (liste.length === 0) return;
          const premier = liste[0];
          const dernier = liste[liste.length - 1];
          if (e.shiftKey && document.activeElement === premier) {
            e.preventDefault();
            dernier.focus();
          } else if (!e.shiftKey && document.activeElement === dernier) {
            e.preventDefault();
            premier.focus();
          }
        }}
      >
        {children}
      </div>
    </div>
  );
}
