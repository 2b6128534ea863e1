// The one modal dialog of the interface. It names itself, moves the focus in when it opens and
// back to where it was when it closes, keeps Tab and Shift+Tab inside, and closes on Escape (the
// Back key of this application) wherever the focus is, without the key reaching anything else.
// Dialogs opened over one another answer Escape from the top one down.
import { forwardRef, type ReactNode, useEffect, useImperativeHandle, useRef } from 'react';

/** The dialog's accessible name: a text, or the id of the heading inside that shows it. */
type Nommage =
  { readonly nom: string; readonly nommePar?: never } | { readonly nommePar: string; readonly nom?: never };

export type ProprietesDialogue = Nommage & {
  /** Escape (and a press on the backdrop when asked); absent while the dialog must not be left. */
  readonly fermer?: () => void;
  /** Classes of the box; `carte modal` when none. */
  readonly className?: string;
  /** Class of the backdrop; `fond-modal` when none. */
  readonly classeFond?: string;
  /** A press on the backdrop closes the dialog. */
  readonly fermerSurFond?: boolean;
  /** The element focused first; the first control otherwise. */
  readonly selecteurFocus?: string;
  /** Focus moves in again whenever this changes (a dialog that shows its next item). */
  readonly cleFocus?: string;
  readonly children: ReactNode;
};

const FOCALISABLES = [
  'button:not(:disabled)',
  'input:not(:disabled):not([type="hidden"])',
  'select:not(:disabled)',
  'textarea:not(:disabled)',
  'a[href]',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

/** The controls Tab walks through, in document order. */
export function focalisables(boite: HTMLElement): HTMLElement[] {
  // Matched one by one over the elements in document order: a selector list's own order is not
  // document order everywhere.
  return [...boite.querySelectorAll<HTMLElement>('*')].filter(
    (e) => e.matches(FOCALISABLES) && !e.closest('[hidden]'),
  );
}

// The open dialogs, oldest first: only the last one answers Escape.
const ouverts: symbol[] = [];

/** The ref, when one is given, is the dialog's box (a viewer puts it full screen). */
export const Dialogue = forwardRef<HTMLDivElement, ProprietesDialogue>(function Dialogue(
  {
    nom,
    nommePar,
    fermer,
    className = 'carte modal',
    classeFond = 'fond-modal',
    fermerSurFond = false,
    selecteurFocus,
    cleFocus,
    children,
  },
  ref,
) {
  const boite = useRef<HTMLDivElement>(null);
  useImperativeHandle(ref, () => boite.current as HTMLDivElement, []);
  const fermerRef = useRef(fermer);
  fermerRef.current = fermer;

  // Escape is caught before anything else sees it, and only by the dialog on top.
  useEffect(() => {
    const moi = Symbol('dialogue');
    ouverts.push(moi);
    const precedent = document.activeElement as HTMLElement | null;
    const surTouche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || ouverts[ouverts.length - 1] !== moi) return;
      e.preventDefault();
      e.stopPropagation();
      fermerRef.current?.();
    };
    window.addEventListener('keydown', surTouche, true);
    return () => {
      window.removeEventListener('keydown', surTouche, true);
      ouverts.splice(ouverts.indexOf(moi), 1);
      if (precedent?.isConnected) precedent.focus?.();
    };
  }, []);

  useEffect(() => {
    if (!boite.current) return;
    const cible =
      (selecteurFocus && boite.current.querySelector<HTMLElement>(selecteurFocus)) ||
      focalisables(boite.current)[0] ||
      boite.current;
    cible.focus();
  }, [selecteurFocus, cleFocus]);

  return (
    <div
      className={classeFond}
      onPointerDown={(e) => {
        if (fermerSurFond && e.target === e.currentTarget) fermer?.();
      }}
    >
      <div
        ref={boite}
        role="dialog"
        aria-modal="true"
        aria-label={nom}
        aria-labelledby={nommePar}
        tabIndex={-1}
        className={className}
        onKeyDown={(e) => {
          if (e.key !== 'Tab' || !boite.current) return;
          const liste = focalisables(boite.current);
          if (liste.length === 0) {
            e.preventDefault();
            return;
          }
          const premier = liste[0];
          const dernier = liste[liste.length - 1];
          const actif = document.activeElement;
          const dedans = actif instanceof HTMLElement && liste.includes(actif);
          if (e.shiftKey && (actif === premier || !dedans)) {
            e.preventDefault();
            dernier.focus();
          } else if (!e.shiftKey && (actif === dernier || !dedans)) {
            e.preventDefault();
            premier.focus();
          }
        }}
      >
        {children}
      </div>
    </div>
  );
});
